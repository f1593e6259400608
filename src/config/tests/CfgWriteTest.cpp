// How a cfg.ini write keeps the file whole and keeps who may use it: checked
// with other users, size limits and kills in forked children.
#include "config/ProfileFile.h"

#include "common/Exception.h"
#include "config/Config.h"
#include "config/ProfileLock.h"
#include "config/tests/TempCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <sched.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char *const kFile = "; line 3\r\n[comm]\r\nSelected=0\r\nselectlist=SchemeA\r\n";
const char *const kWritten = "; line 3\r\n[comm]\r\nSelected=1\r\nselectlist=SchemeA\r\n";
// Shortened by a write of Selected=1, so that a rewrite in place cut short
// before the end leaves bytes of both.
const char *const kLongFile = "; line 3\r\n[comm]\r\nSelected=1000000000\r\nselectlist=SchemeA\r\n";

std::vector<std::string> entriesOf(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statOf(const std::string &path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// A write of a long value in a child whose files may not outgrow 4 KiB. With
// the signal ignored the write fails part way, and the child ends with 0 when
// it was refused as it should be; otherwise the signal kills it in the middle.
int writeOverSizeLimit(const TempCfg &cfg, bool ignoreSignal)
{
    return inChild([&] {
        const rlimit size{4096, 4096};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        ProfileFile file(cfg.path());
        try {
            file.writeString("comm", "Note", std::string(8000, 'n'));
        } catch (const Exception &e) {
            return std::string(e.what()) == "Unable to write to " + cfg.path() ? 0 : 3;
        }
        return 4;
    });
}

// A write in a child that is killed when it would cut the file to its new
// size: a rewrite in place to shorter content is left torn, the new bytes over
// the old ones with the old tail still behind them.
int writeKilledBeforeTheCut(const TempCfg &cfg, const std::string &value)
{
    return inChild([&] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ftruncate, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
            || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            return 2;
        ProfileFile file(cfg.path());
        file.writeString("comm", "Selected", value);
        return 0;
    });
}

// A plain cfg.ini is replaced by a new file; one with a second name is rewritten in place.
struct Layout
{
    const char *what;
    bool hardLinked;
};
const Layout kLayouts[] = {{"a plain file", false}, {"a hard-linked file", true}};

void lay(const TempCfg &cfg, const Layout &layout)
{
    if (layout.hardLinked)
        fs::create_hard_link(cfg.path(), cfg.folder() + "/shared.ini");
}

std::vector<std::string> namesOf(const Layout &layout)
{
    return layout.hardLinked ? std::vector<std::string>{"cfg.ini", "shared.ini"}
                             : std::vector<std::string>{"cfg.ini"};
}

// A process that runs until it is ended, and is reaped at the end of the scope.
class RunningProcess
{
public:
    RunningProcess() : m_pid(::fork())
    {
        if (m_pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~RunningProcess() { end(); }
    pid_t pid() const { return m_pid; }
    void end()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid;
};

pid_t endedProcess()
{
    RunningProcess process;
    const pid_t pid = process.pid();
    process.end();
    return pid;
}

void leave(const std::string &folder, const std::string &name, const std::string &content = "x")
{
    TempCfg::writeFile(folder + "/" + name, content);
}

// An undo record as a writer leaves it, holding only the old bytes and the new
// ones' size, as earlier writers made them.
std::string undoRecord(const struct stat &file, const std::string &name, const std::string &before,
                       size_t afterSize)
{
    return "cfg-undo " + std::to_string(file.st_dev) + " " + std::to_string(file.st_ino) + " "
        + std::to_string(name.size()) + " " + std::to_string(before.size()) + " "
        + std::to_string(afterSize) + " 0\n" + name + before;
}

bool becomeUser(uid_t user, gid_t group)
{
    const gid_t groups[] = {group};
    return ::setgroups(1, groups) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
}

size_t countOf(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(CfgWrite, ownerGroupAndModeStayWhoeverWrites)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "hands files to other users: needs root";
    constexpr uid_t kOwner = 4101;
    constexpr uid_t kColleague = 4102; // not the owner, in the file's group
    constexpr gid_t kGroup = 4200;
    const struct
    {
        const char *what;
        uid_t writer;
    } writers[] = {{"root", 0}, {"a colleague in the file's group", kColleague}};
    for (const auto &w : writers) {
        SCOPED_TRACE(w.what);
        TempCfg cfg(kFile);
        ASSERT_EQ(::chown(cfg.folder().c_str(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(cfg.folder().c_str(), 0775), 0);
        ASSERT_EQ(::chown(cfg.path().c_str(), kOwner, kGroup), 0);
        ASSERT_EQ(::chmod(cfg.path().c_str(), 0664), 0);

        EXPECT_EQ(inChild([&] {
                      if (w.writer != 0) {
                          const gid_t groups[] = {kGroup};
                          if (::setgroups(1, groups) != 0 || ::setgid(kGroup) != 0
                              || ::setuid(w.writer) != 0)
                              return 2;
                      }
                      ProfileFile file(cfg.path());
                      file.writeInt("comm", "Selected", 1);
                      return 0;
                  }),
                  0);
        EXPECT_EQ(cfg.read(), kWritten);
        const struct stat st = statOf(cfg.path());
        EXPECT_EQ(st.st_uid, kOwner);
        EXPECT_EQ(st.st_gid, kGroup);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(entriesOf(cfg.folder()), std::vector<std::string>{"cfg.ini"});
    }
}

TEST(CfgWrite, aHardLinkedFileKeepsItsLinks)
{
    TempCfg cfg(kFile);
    lay(cfg, kLayouts[1]);
    const struct stat before = statOf(cfg.path());
    ProfileFile file(cfg.path());
    file.writeInt("comm", "Selected", 1);
    const struct stat after = statOf(cfg.path());
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(TempCfg::readFile(cfg.folder() + "/shared.ini"), kWritten);
    EXPECT_EQ(entriesOf(cfg.folder()), namesOf(kLayouts[1]));
}

TEST(CfgWrite, aWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        TempCfg cfg(kFile);
        lay(cfg, layout);
        EXPECT_EQ(writeOverSizeLimit(cfg, true), 0);
        EXPECT_EQ(cfg.read(), kFile);
        EXPECT_EQ(entriesOf(cfg.folder()), namesOf(layout));
    }
}

TEST(CfgWrite, aWriterKilledPartWayIsPutRightAfterwards)
{
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        TempCfg cfg(kLongFile);
        lay(cfg, layout);
        // The kill leaves a temporary file beside an untouched cfg.ini, or a
        // cfg.ini cut short beside the undo file that holds its old bytes.
        if (layout.hardLinked)
            EXPECT_EQ(writeKilledBeforeTheCut(cfg, "1"), 128 + SIGSYS);
        else
            EXPECT_EQ(writeOverSizeLimit(cfg, false), 128 + SIGXFSZ);
        const std::vector<std::string> left = entriesOf(cfg.folder());
        ASSERT_EQ(left.size(), namesOf(layout).size() + 1);
        EXPECT_EQ(left.front().rfind(layout.hardLinked ? ".cfg-undo-" : ".cfg-write-", 0), 0u);
        EXPECT_EQ(cfg.read() == kLongFile, !layout.hardLinked);

        ProfileFile file(cfg.path());
        file.finishInterruptedWrites();
        EXPECT_EQ(cfg.read(), kLongFile);
        EXPECT_EQ(entriesOf(cfg.folder()), namesOf(layout));
    }
}

TEST(CfgWrite, theNextWriteRemovesLeftoversOfEndedWritersOnly)
{
    TempCfg cfg(kFile);
    RunningProcess running;
    const std::string ended = std::to_string(endedProcess());
    const std::string live = std::to_string(running.pid());
    const std::string self = std::to_string(::getpid());
    leave(cfg.folder(), ".cfg-write-" + ended + "-1");
    leave(cfg.folder(), ".cfg-undo-" + ended + "-2"); // cut short before it held a record
    leave(cfg.folder(), ".cfg-write-" + live + "-1");
    leave(cfg.folder(), ".cfg-undo-" + live + "-2", "not a record");
    leave(cfg.folder(), ".cfg-write-" + self + "-9"); // no write of this process uses it
    leave(cfg.folder(), ".cfg-write-" + ended + "-3");
    // A writer in another process space: only its lock says it runs.
    const int locked = ::open((cfg.folder() + "/.cfg-write-" + ended + "-3").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    // A running process's number, on a file written a day before it started: an earlier holder's.
    leave(cfg.folder(), ".cfg-write-" + live + "-8");
    const timeval dayBefore[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    ASSERT_EQ(::utimes((cfg.folder() + "/.cfg-write-" + live + "-8").c_str(), dayBefore), 0);
    leave(cfg.folder(), ".cfg-write-x-1"); // not a name a writer gives

    ProfileFile file(cfg.path());
    file.writeInt("comm", "Selected", 1);
    EXPECT_EQ(cfg.read(), kWritten);
    std::vector<std::string> expected = {".cfg-undo-" + live + "-2", ".cfg-write-" + ended + "-3",
                                         ".cfg-write-" + live + "-1", ".cfg-write-x-1", "cfg.ini"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(cfg.folder()), expected);

    ::close(locked);
    running.end();
    file.writeInt("comm", "Selected", 0);
    EXPECT_EQ(entriesOf(cfg.folder()), (std::vector<std::string>{".cfg-write-x-1", "cfg.ini"}));
}

TEST(CfgWrite, anUndoFileNeverTakesBackAFileChangedSince)
{
    // A kill cut the write short; then the file was replaced, or edited in place later on.
    const struct
    {
        const char *what;
        std::function<void(const TempCfg &)> change;
        std::string expected;
    } cases[] = {
        {"replaced by a new file",
         [](const TempCfg &c) {
             fs::remove(c.path());
             c.write("[comm]\nSelected=5\n");
         },
         "[comm]\nSelected=5\n"},
        {"edited in place",
         [](const TempCfg &c) {
             std::ofstream(c.path(), std::ios::binary | std::ios::in) << "[comm]\r\nSelected=6\r\n";
         },
         ""},
        {"removed", [](const TempCfg &c) { fs::remove(c.path()); }, "<missing>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempCfg cfg(kLongFile);
        lay(cfg, kLayouts[1]);
        ASSERT_EQ(writeKilledBeforeTheCut(cfg, "1"), 128 + SIGSYS);
        c.change(cfg);
        const std::string changed = cfg.read();
        ProfileFile file(cfg.path());
        file.finishInterruptedWrites();
        EXPECT_EQ(cfg.read(), changed);
        if (!c.expected.empty()) {
            EXPECT_EQ(changed, c.expected);
        }
        const std::vector<std::string> left = entriesOf(cfg.folder());
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string &n) { return n.rfind(".cfg-", 0) == 0; }),
                  0);
    }
}

TEST(CfgWrite, aLeftoverSomeoneElseCouldHaveMadeIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "makes files as another user: needs root";
    constexpr uid_t kOwner = 4101;
    constexpr uid_t kStranger = 4103; // may not write cfg.ini, may write the folder
    constexpr gid_t kGroup = 4200;
    TempCfg cfg(kFile);
    ASSERT_EQ(::chmod(cfg.folder().c_str(), 01777), 0);
    ASSERT_EQ(::chown(cfg.path().c_str(), kOwner, kGroup), 0);
    ASSERT_EQ(::chmod(cfg.path().c_str(), 0644), 0);
    const std::string ended = std::to_string(endedProcess());
    // An undo record that would put the stranger's text, scheme list
    // included, in place of cfg.ini's.
    const std::string record
        = undoRecord(statOf(cfg.path()), "cfg.ini", "[comm]\r\nselectlist=Evil\r\n", 100000);
    const std::string strangers = ".cfg-undo-" + ended + "-1";
    const std::string anyones = ".cfg-undo-" + ended + "-2";
    const std::string link = ".cfg-write-" + ended + "-3";
    ASSERT_EQ(inChild([&] {
                  if (!becomeUser(kStranger, kStranger))
                      return 2;
                  const int fd = ::open((cfg.folder() + "/" + strangers).c_str(),
                                        O_WRONLY | O_CREAT | O_EXCL, 0600);
                  return fd >= 0 && ::write(fd, record.data(), record.size()) == ssize_t(record.size())
                      ? 0
                      : 3;
              }),
              0);
    leave(cfg.folder(), anyones, record); // root's own, but anybody may have changed it since
    ASSERT_EQ(::chmod((cfg.folder() + "/" + anyones).c_str(), 0666), 0);
    fs::create_symlink("cfg.ini", cfg.folder() + "/" + link);
    // Root's own too, of another station folder, linked in under a leftover's name.
    const TempCfg elsewhere;
    leave(elsewhere.folder(), "kept", record);
    const std::string linkedIn = ".cfg-undo-" + ended + "-4";
    fs::create_hard_link(elsewhere.folder() + "/kept", cfg.folder() + "/" + linkedIn);

    testing::internal::CaptureStderr();
    ProfileFile file(cfg.path());
    file.finishInterruptedWrites(); // start-up
    EXPECT_EQ(cfg.read(), kFile);
    file.writeInt("comm", "Selected", 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cfg.read(), kWritten);
    std::vector<std::string> expected = {strangers, anyones, link, linkedIn, "cfg.ini"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(cfg.folder()), expected);
    for (const std::string &name : {strangers, anyones, link, linkedIn})
        EXPECT_EQ(countOf(said, cfg.folder() + "/" + name + ":"), 1u) << said;
}

namespace {

// Users of a station folder shared by a group of operators, known to the
// system's user and group lists only in the namespace of the child that
// finishes the leftovers.
constexpr gid_t kOperators = 4300;
constexpr uid_t kOperatorA = 4301;  // in the group by the group list
constexpr uid_t kOperatorB = 4302;  // in the group by his primary group
constexpr uid_t kOperatorC = 4303;  // in the group by his primary group
constexpr uid_t kOutsider = 4304;   // not in the group
constexpr int kNoNamespace = 77;

bool becomeMember(uid_t user, std::vector<gid_t> groups)
{
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(groups.front()) == 0
        && ::setuid(user) == 0;
}

std::vector<gid_t> groupsOfOperator(uid_t user)
{
    if (user == kOperatorA)
        return {kOperatorA, kOperators};
    if (user == kOutsider)
        return {kOutsider};
    return {kOperators};
}

// Runs `body` as `user` in a child that sees the operators in the system's
// user and group lists (bind-mounted over the real ones in a mount namespace
// of its own); kNoNamespace when it cannot have one.
int asOperatorWhoKnowsTheOthers(uid_t user, const std::function<int()> &body)
{
    const TempCfg lists(std::string(), false);
    const std::string passwd = lists.folder() + "/passwd";
    const std::string group = lists.folder() + "/group";
    TempCfg::writeFile(passwd, TempCfg::readFile("/etc/passwd") + "opa:x:4301:4301::/:/bin/sh\n"
                                   + "opb:x:4302:4300::/:/bin/sh\nopc:x:4303:4300::/:/bin/sh\n"
                                   + "outsider:x:4304:4304::/:/bin/sh\n");
    TempCfg::writeFile(group, TempCfg::readFile("/etc/group") + "operators:x:4300:opa\nopa:x:4301:\n"
                                  + "outsider:x:4304:\n");
    return inChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0
            || ::mount(group.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
            return kNoNamespace;
        if (!becomeMember(user, groupsOfOperator(user)))
            return 2;
        return body();
    });
}

// A station folder shared by the operators: root's, the group's, group-writable
// and set-group-id (plus `extraBits`), with a cfg.ini of root's of mode `mode`.
void shareAmongOperators(const TempCfg &cfg, mode_t folderMode, mode_t mode)
{
    ASSERT_EQ(::chown(cfg.folder().c_str(), 0, kOperators), 0);
    ASSERT_EQ(::chmod(cfg.folder().c_str(), folderMode), 0);
    ASSERT_EQ(::chown(cfg.path().c_str(), 0, kOperators), 0);
    ASSERT_EQ(::chmod(cfg.path().c_str(), mode), 0);
}

} // namespace

TEST(CfgWrite, aColleagueOfTheGroupPutsBackARewriteTornInASharedFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acts as several operators: needs root";
    const struct
    {
        const char *what;
        uid_t tornBy;
        mode_t folderMode;
        bool putBack; // by the colleague who starts next
    } cases[] = {
        {"torn by a member by the group list", kOperatorA, 02775, true},
        {"torn by a member by his primary group", kOperatorC, 02775, true},
        // The colleague could not remove the undo file after: its writer or root finishes it.
        {"in a sticky folder", kOperatorA, 03775, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempCfg cfg(kLongFile);
        shareAmongOperators(cfg, c.folderMode, 0664);
        ASSERT_EQ(inChild([&] {
                      if (!becomeMember(c.tornBy, groupsOfOperator(c.tornBy)))
                          return 2;
                      return writeKilledBeforeTheCut(cfg, "1");
                  }),
                  128 + SIGSYS);
        const std::string torn = cfg.read();
        ASSERT_NE(torn, kLongFile);
        ASSERT_EQ(entriesOf(cfg.folder()).size(), 2u);
        const std::string undo = cfg.folder() + "/" + entriesOf(cfg.folder()).front();
        EXPECT_EQ(statOf(undo).st_mode & 07777, 0644u); // the colleague may read it

        testing::internal::CaptureStderr();
        const int code = asOperatorWhoKnowsTheOthers(kOperatorB, [&] {
            ProfileFile file(cfg.path());
            file.finishInterruptedWrites(); // start-up
            return 0;
        });
        const std::string said = testing::internal::GetCapturedStderr();
        if (code == kNoNamespace)
            GTEST_SKIP() << "no mount namespace of its own to list the operators in";
        ASSERT_EQ(code, 0);
        if (c.putBack) {
            EXPECT_EQ(cfg.read(), kLongFile);
            EXPECT_EQ(entriesOf(cfg.folder()), std::vector<std::string>{"cfg.ini"});
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(cfg.read(), torn);
            EXPECT_EQ(countOf(said, undo + ": only its owner may remove it"), 1u) << said;
            // The next start-up of the operator whose write was torn.
            EXPECT_EQ(inChild([&] {
                          if (!becomeMember(c.tornBy, groupsOfOperator(c.tornBy)))
                              return 2;
                          ProfileFile file(cfg.path());
                          file.finishInterruptedWrites();
                          return 0;
                      }),
                      0);
            EXPECT_EQ(cfg.read(), kLongFile);
            EXPECT_EQ(entriesOf(cfg.folder()), std::vector<std::string>{"cfg.ini"});
        }
        const struct stat st = statOf(cfg.path());
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_gid, kOperators);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
    }
}

TEST(CfgWrite, anUndoFileOfSomeoneWhoMayNotWriteTheSharedFileIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acts as several operators: needs root";
    // Each plants an undo record that would put his own text in place of
    // cfg.ini's, in a folder he may write.
    const struct
    {
        const char *what;
        uid_t planter;
        mode_t fileMode;
        bool groupObjectWrites; // by the access list's entry of the owning group
    } cases[] = {
        {"a user outside the group", kOutsider, 0664, true},
        {"a member when the file is not group-writable", kOperatorA, 0644, true},
        {"a member when only the access list's mask lets the group write", kOperatorA, 0664, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempCfg cfg(kFile);
        shareAmongOperators(cfg, 0777, c.fileMode);
        if (!c.groupObjectWrites) {
            // user::rw- group::r-- group:0:rw- mask::rw- other::r--
            const auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
                std::string e(8, '\0');
                for (int i = 0; i < 2; ++i) {
                    e[i] = char(tag >> (8 * i));
                    e[2 + i] = char(perm >> (8 * i));
                }
                for (int i = 0; i < 4; ++i)
                    e[4 + i] = char(id >> (8 * i));
                return e;
            };
            const std::string acl = std::string("\x02\0\0\0", 4) + entry(0x01, 6, ~0u) + entry(0x04, 4, ~0u)
                + entry(0x08, 6, 0) + entry(0x10, 6, ~0u) + entry(0x20, 4, ~0u);
            if (::setxattr(cfg.path().c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
                continue; // the temporary folder's file system keeps no access lists
            ASSERT_EQ(statOf(cfg.path()).st_mode & 07777, 0664u);
        }
        const std::string record
            = undoRecord(statOf(cfg.path()), "cfg.ini", "[comm]\r\nselectlist=Evil\r\n", 100000);
        const std::string planted = ".cfg-undo-" + std::to_string(endedProcess()) + "-1";
        ASSERT_EQ(inChild([&] {
                      if (!becomeMember(c.planter, groupsOfOperator(c.planter)))
                          return 2;
                      if (::access(cfg.path().c_str(), W_OK) == 0)
                          return 4; // he could write the file: no hostile case
                      const int fd = ::open((cfg.folder() + "/" + planted).c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL, 0644);
                      return fd >= 0 && ::write(fd, record.data(), record.size()) == ssize_t(record.size())
                          ? 0
                          : 3;
                  }),
                  0);

        testing::internal::CaptureStderr();
        const int code = asOperatorWhoKnowsTheOthers(kOperatorB, [&] {
            ProfileFile file(cfg.path());
            file.finishInterruptedWrites();
            return 0;
        });
        const std::string said = testing::internal::GetCapturedStderr();
        if (code == kNoNamespace)
            GTEST_SKIP() << "no mount namespace of its own to list the operators in";
        ASSERT_EQ(code, 0);
        EXPECT_EQ(cfg.read(), kFile);
        EXPECT_EQ(entriesOf(cfg.folder()), (std::vector<std::string>{planted, "cfg.ini"}));
        EXPECT_EQ(countOf(said, cfg.folder() + "/" + planted + ": owned by a user who may not write"), 1u)
            << said;
    }
}

TEST(CfgWrite, aCfgIniMountedOnItsOwnIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounts a file: needs root";
    constexpr int kCannotMount = 77;
    TempCfg image(kFile); // the writable file a read-only image mounts as its cfg.ini
    TempCfg cfg("");
    const int code = inChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(image.path().c_str(), cfg.path().c_str(), nullptr, MS_BIND, nullptr) != 0)
            return kCannotMount;
        ProfileFile file(cfg.path());
        file.writeInt("comm", "Selected", 1);
        return entriesOf(cfg.folder()) == std::vector<std::string>{"cfg.ini"} ? 0 : 3;
    });
    if (code == kCannotMount)
        GTEST_SKIP() << "no mount namespace of its own to bind-mount a file in";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(image.read(), kWritten);
}

TEST(CfgWrite, extendedAttributesStay)
{
    TempCfg cfg(kFile);
    const std::string value = "line 3, station 2";
    if (::setxattr(cfg.path().c_str(), "user.station", value.data(), value.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    ProfileFile file(cfg.path());
    file.writeInt("comm", "Selected", 1);
    EXPECT_EQ(cfg.read(), kWritten);
    std::string kept(64, '\0');
    const ssize_t size = ::getxattr(cfg.path().c_str(), "user.station", kept.data(), kept.size());
    kept.resize(size < 0 ? 0 : static_cast<size_t>(size));
    EXPECT_EQ(kept, value);
}

TEST(CfgWrite, twoWritersAtOnceKeepBothChanges)
{
    // Each round adds a key of its own, so a change lost at any round shows.
    constexpr int kRounds = 50;
    const std::string file = "[comm]\r\nSelected=0\r\n";
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        TempCfg cfg(file);
        lay(cfg, layout);
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> writers;
        for (const char *writer : {"A", "B"}) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                char go;
                if (::read(gate[0], &go, 1) != 0)
                    ::_exit(2);
                ProfileFile profile(cfg.path());
                try {
                    for (int i = 0; i < kRounds; ++i)
                        profile.writeInt("comm", writer + std::to_string(i), i);
                } catch (const Exception &) {
                    ::_exit(3);
                }
                ::_exit(0);
            }
            writers.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]); // both start at once
        for (const pid_t pid : writers) {
            int status = -1;
            ::waitpid(pid, &status, 0);
            EXPECT_EQ(status, 0);
        }
        // Whole: the section, then every key of both, each once, in one of the orders the writes took.
        const std::string written = cfg.read();
        ASSERT_EQ(written.rfind(file, 0), 0u) << written;
        std::vector<std::string> lines;
        for (size_t at = file.size(), end; at < written.size(); at = end + 2) {
            end = written.find("\r\n", at);
            ASSERT_NE(end, std::string::npos) << written;
            lines.push_back(written.substr(at, end - at));
        }
        std::vector<std::string> expected;
        for (const char *writer : {"A", "B"}) {
            for (int i = 0; i < kRounds; ++i)
                expected.push_back(writer + std::to_string(i) + "=" + std::to_string(i));
        }
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(entriesOf(cfg.folder()), namesOf(layout));
    }
}

TEST(CfgWrite, fixtureSettingsWrittenByTwoToolsAtOnceStayOneToolsWhole)
{
    constexpr int kRounds = 30;
    FixtureSettings first;
    first.enabled[0] = true;
    first.comPort[0] = 3;
    first.comPort[1] = 4;
    FixtureSettings second;
    second.enabled[1] = true;
    second.comPort[0] = 7;
    second.comPort[1] = 8;
    const auto same = [](const FixtureSettings &a, const FixtureSettings &b) {
        return a.enabled[0] == b.enabled[0] && a.enabled[1] == b.enabled[1]
            && a.comPort[0] == b.comPort[0] && a.comPort[1] == b.comPort[1];
    };
    TempCfg cfg(kFile);
    ProfileFile file(cfg.path());
    WriteFixtureSettings(file, first);
    std::vector<pid_t> tools;
    for (const FixtureSettings *settings : {&first, &second}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ProfileFile own(cfg.path());
            try {
                for (int i = 0; i < kRounds; ++i)
                    WriteFixtureSettings(own, *settings);
            } catch (const Exception &) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        tools.push_back(pid);
    }
    // Looks between the writers' turns, as a third writer would, until both end.
    int mixed = 0;
    for (size_t ended = 0; ended < tools.size();) {
        {
            const ProfileLock lock(cfg.path());
            ASSERT_TRUE(lock.held());
            const FixtureSettings now = ReadFixtureSettings(file);
            mixed += !same(now, first) && !same(now, second);
        }
        for (pid_t &pid : tools) {
            int status = -1;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_EQ(status, 0);
                pid = -1;
                ++ended;
            }
        }
    }
    EXPECT_EQ(mixed, 0);
}

TEST(CfgWrite, aWriterThatCannotHaveTheLockFailsAndChangesNothing)
{
    TempCfg cfg(kFile);
    const int other = ::open(cfg.path().c_str(), O_RDONLY); // another writer, holding on
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    ProfileFile file(cfg.path());
    try {
        file.writeInt("comm", "Selected", 1);
        ADD_FAILURE() << "written while another writer held the lock";
    } catch (const Exception &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + cfg.path());
    }
    ::close(other);
    EXPECT_EQ(cfg.read(), kFile);
    EXPECT_EQ(entriesOf(cfg.folder()), std::vector<std::string>{"cfg.ini"});
}

TEST(CfgWrite, aTornRewriteIsPutBackWhereverTheFolderGoesAndHoweverLongTheDiskStalled)
{
    const struct
    {
        const char *what;
        std::function<std::string(const TempCfg &cfg, const TempCfg &elsewhere)> after;
    } cases[] = {
        {"the station folder copied to another place",
         [](const TempCfg &cfg, const TempCfg &elsewhere) {
             fs::copy(cfg.folder(), elsewhere.folder(), fs::copy_options::recursive);
             return elsewhere.path();
         }},
        {"the file last changed 6 s after its undo file was written",
         [](const TempCfg &cfg, const TempCfg &) {
             const std::string undo = cfg.folder() + "/" + entriesOf(cfg.folder()).front();
             const time_t written = statOf(undo).st_mtime;
             const timeval stalled[2] = {{written + 6, 0}, {written + 6, 0}};
             ::utimes(cfg.path().c_str(), stalled);
             return cfg.path();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempCfg cfg(kLongFile);
        lay(cfg, kLayouts[1]);
        ASSERT_EQ(writeKilledBeforeTheCut(cfg, "1"), 128 + SIGSYS);
        ASSERT_NE(cfg.read(), kLongFile);
        const TempCfg elsewhere(std::string(), false);
        const std::string path = c.after(cfg, elsewhere);
        ProfileFile file(path);
        file.finishInterruptedWrites();
        EXPECT_EQ(TempCfg::readFile(path), kLongFile);
        EXPECT_EQ(entriesOf(fs::path(path).parent_path().string()), namesOf(kLayouts[1]));
    }
}
