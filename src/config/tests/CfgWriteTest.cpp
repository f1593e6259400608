// How a cfg.ini write keeps the file whole and keeps who may use it: checked
// with other users, size limits and kills in forked children.
#include "config/ProfileFile.h"

#include "common/Exception.h"
#include "config/tests/TempCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char *const kFile = "; line 3\r\n[comm]\r\nSelected=0\r\nselectlist=SchemeA\r\n";
const char *const kWritten = "; line 3\r\n[comm]\r\nSelected=1\r\nselectlist=SchemeA\r\n";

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
        TempCfg cfg(kFile);
        lay(cfg, layout);
        EXPECT_EQ(writeOverSizeLimit(cfg, false), 128 + SIGXFSZ);
        // The kill leaves a temporary file beside an untouched cfg.ini, or a
        // cfg.ini cut short beside the undo file that holds its old bytes.
        const std::vector<std::string> left = entriesOf(cfg.folder());
        ASSERT_EQ(left.size(), namesOf(layout).size() + 1);
        EXPECT_EQ(left.front().rfind(layout.hardLinked ? ".cfg-undo-" : ".cfg-write-", 0), 0u);
        EXPECT_EQ(cfg.read() == kFile, !layout.hardLinked);

        ProfileFile file(cfg.path());
        file.finishInterruptedWrites();
        EXPECT_EQ(cfg.read(), kFile);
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
        {"edited in place later",
         [](const TempCfg &c) {
             std::ofstream(c.path(), std::ios::binary | std::ios::in) << "[comm]\r\nSelected=6\r\n";
             const timeval later[2] = {{::time(nullptr) + 60, 0}, {::time(nullptr) + 60, 0}};
             ::utimes(c.path().c_str(), later);
         },
         ""},
        {"removed", [](const TempCfg &c) { fs::remove(c.path()); }, "<missing>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempCfg cfg(kFile);
        lay(cfg, kLayouts[1]);
        ASSERT_EQ(writeOverSizeLimit(cfg, false), 128 + SIGXFSZ);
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
