// What writers that no longer run left beside the file: temporary files to
// remove, undo files whose old bytes may have to go back. Nothing is taken
// from a file that a user who may not write the file himself could have
// written: only this user, the file's owner, or a user its permissions let
// write it (a colleague of its group, in a station folder the operators share).
#include "config/AtomicFile.h"

#include "common/WriteAccess.h"
#include "config/FileIo.h"
#include "config/RewriteInPlace.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

struct Leftover
{
    std::string name;
    bool undo = false;
    pid_t pid = 0;
};

std::optional<Leftover> leftoverNamed(std::string_view name)
{
    Leftover leftover;
    leftover.name = std::string(name);
    if (name.substr(0, kUndoPrefix.size()) == kUndoPrefix) {
        leftover.undo = true;
        name.remove_prefix(kUndoPrefix.size());
    } else if (name.substr(0, kTempPrefix.size()) == kTempPrefix) {
        name.remove_prefix(kTempPrefix.size());
    } else {
        return std::nullopt;
    }
    const size_t dash = name.find('-');
    const auto allDigits = [](std::string_view s) {
        return !s.empty() && s.size() <= 9
            && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string_view::npos || !allDigits(name.substr(0, dash))
        || !allDigits(name.substr(dash + 1)))
        return std::nullopt;
    leftover.pid = static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
    return leftover.pid > 0 ? std::optional<Leftover>(leftover) : std::nullopt;
}

// Whether process `pid` runs now and already ran at `since`. A number whose
// process has ended, or that a process started later has been given since, is
// not the writer that left a file last written at `since`. When the system
// cannot tell, the writer may run.
bool runsSince(pid_t pid, time_t since)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    const std::optional<std::string> process = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const std::optional<std::string> system = readWholeFile("/proc/stat");
    const size_t nameEnd = process ? process->rfind(')') : std::string::npos;
    const size_t bootAt = system ? system->find("\nbtime ") : std::string::npos;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (nameEnd == std::string::npos || bootAt == std::string::npos || ticksPerSecond <= 0)
        return true;
    std::istringstream fields(process->substr(nameEnd + 1));
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X") // ended, not yet reaped by its parent
        return false;
    std::string skipped;
    for (int field = 4; field < 22; ++field)
        fields >> skipped;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks))
        return true;
    const long long boot = std::atoll(system->c_str() + bootAt + 7);
    const long long started = boot + static_cast<long long>(startTicks / static_cast<unsigned long long>(ticksPerSecond));
    // Two seconds of slack: the boot time the system reports moves with clock corrections.
    return started <= static_cast<long long>(since) + 2;
}

// The folder being finished and whose files in it are taken as writers' own.
struct Folder
{
    std::string path;
    std::string fileName;                // the file the writes are for
    std::optional<struct stat> file;     // its stat, when it exists
    std::optional<std::string> fileAcl;  // its access list as stored; empty for none, nothing when unknown
    std::optional<struct stat> itself;   // the folder's own stat
};

// The groups `user` belongs to, his primary one included, as the system's
// user and group lists give them; nothing for a user they do not know.
std::optional<std::vector<gid_t>> groupsOf(uid_t user)
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd *found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr)
        return std::nullopt;
    std::vector<gid_t> groups(32);
    for (int attempt = 0; attempt < 4; ++attempt) {
        int count = static_cast<int>(groups.size());
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(count));
            return groups;
        }
        if (count <= static_cast<int>(groups.size())) // failed for another reason than room
            return std::nullopt;
        groups.resize(static_cast<size_t>(count)); // the number it needs
    }
    return std::nullopt;
}

// One entry of an access list as the system stores it.
struct AclEntry
{
    uint16_t tag = 0;
    uint16_t perm = 0;
    uint32_t id = 0;
};
constexpr uint16_t kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08;
constexpr uint16_t kAclWrite = 0x02;

// The entries of a stored access list (a version word, then tag, permissions
// and id of each entry, little-endian); nothing for one not understood.
std::optional<std::vector<AclEntry>> aclEntries(const std::string &stored)
{
    const auto word = [&](size_t at, size_t size) {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(stored[at + i])) << (8 * i);
        return value;
    };
    if (stored.size() < 4 || (stored.size() - 4) % 8 != 0 || word(0, 4) != 2)
        return std::nullopt;
    std::vector<AclEntry> entries;
    for (size_t at = 4; at < stored.size(); at += 8)
        entries.push_back({static_cast<uint16_t>(word(at, 2)), static_cast<uint16_t>(word(at + 2, 2)),
                           word(at + 4, 4)});
    return entries;
}

// Whether `user`, not the file's owner, may write the file by its permissions,
// decided as the system decides it: an entry of the access list naming him
// goes first, then any group of his the list (or the mode) lets write; the
// group bits of the mode are the most any of those may. A user the system
// does not know, or a list not understood, may not.
bool mayWriteFile(uid_t user, const Folder &folder)
{
    if (!folder.file || !folder.fileAcl || (folder.file->st_mode & S_IWGRP) == 0)
        return false;
    std::vector<AclEntry> entries;
    if (folder.fileAcl->empty()) {
        entries.push_back({kAclGroupObj, static_cast<uint16_t>((folder.file->st_mode >> 3) & 07), 0});
    } else if (const std::optional<std::vector<AclEntry>> listed = aclEntries(*folder.fileAcl)) {
        entries = *listed;
    } else {
        return false;
    }
    for (const AclEntry &entry : entries) {
        if (entry.tag == kAclUser && entry.id == user)
            return (entry.perm & kAclWrite) != 0;
    }
    const std::optional<std::vector<gid_t>> groups = groupsOf(user);
    if (!groups)
        return false;
    for (const AclEntry &entry : entries) {
        const gid_t group = entry.tag == kAclGroupObj ? folder.file->st_gid : static_cast<gid_t>(entry.id);
        if ((entry.tag == kAclGroupObj || entry.tag == kAclGroup) && (entry.perm & kAclWrite) != 0
            && std::find(groups->begin(), groups->end(), group) != groups->end())
            return true;
    }
    return false;
}

// Whether this process may remove a file of `owner` from the folder: a
// sticky folder lets only the file's owner, the folder's owner or root do so.
bool mayRemove(uid_t owner, const Folder &folder)
{
    if (::faccessat(AT_FDCWD, folder.path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const uid_t self = ::geteuid();
    return !folder.itself || (folder.itself->st_mode & S_ISVTX) == 0 || self == 0 || self == owner
        || self == folder.itself->st_uid;
}

// Says once per process that a leftover is left alone, and why: an operator
// who finds cfg.ini unchanged learns what stands beside it.
void reportUntrusted(const std::string &path, const char *why)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(mutex);
    if (reported.insert(path).second)
        std::fprintf(stderr, "cfg.ini: left alone: %s: %s\n", path.c_str(), why);
}

// Why a leftover with this stat is not to be trusted; nothing when it may be.
// Only a file of one name, that nobody but its maker may change, made by this
// user, by the file's owner, or by a user who may write the file himself (a
// colleague of its group when it is group-writable), is what a writer left: in
// a folder that others may write, anyone can put a file of that name there,
// and only someone who could write the file anyway gains nothing by it.
const char *distrust(const struct stat &st, const Folder &folder)
{
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (st.st_uid != ::geteuid() && (!folder.file || st.st_uid != folder.file->st_uid)
        && !mayWriteFile(st.st_uid, folder))
        return "owned by a user who may not write the file";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "others may write it";
    // A writer's file has one name; a second one is a file of elsewhere linked in.
    if (st.st_nlink > 1)
        return "it has another name";
    return nullptr;
}

bool writerRuns(const Leftover &leftover, time_t lastWritten)
{
    return leftover.pid == ::getpid() ? OwnFile::inUse(leftover.name)
                                      : runsSince(leftover.pid, lastWritten);
}

void finishLeftover(const Folder &folder, const Leftover &leftover)
{
    const std::string path = folder.path + "/" + leftover.name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return; // finished by another process meanwhile
    if (!S_ISREG(st.st_mode)) {
        reportUntrusted(path, S_ISLNK(st.st_mode) ? "a link" : "not a regular file");
        return;
    }
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid()) {
        // Another operator's temporary file may be closed to us and still go
        // once its writer is gone; an undo file must be read first.
        if (errno != EACCES || leftover.undo || writerRuns(leftover, st.st_mtime))
            return;
        if (const char *why = distrust(st, folder))
            reportUntrusted(path, why);
        else
            ::unlink(path.c_str());
        return;
    }
    // A running writer holds the lock on its files for as long as it writes.
    // No link left: another process finished this leftover while we waited.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(fd.get(), &st) != 0 || st.st_nlink == 0
        || writerRuns(leftover, st.st_mtime))
        return;
    if (const char *why = distrust(st, folder)) {
        reportUntrusted(path, why);
        return;
    }
    if (leftover.undo) {
        const std::optional<std::string> record = readAllFrom(fd.get());
        if (!record)
            return;
        // A record cut short: its writer died before it touched the file.
        if (const std::optional<UndoRecord> undo = parseUndoRecord(*record)) {
            if (undo->name != folder.fileName) {
                reportUntrusted(path, ("it is for " + undo->name).c_str());
                return;
            }
            // An undo file that stayed once its old bytes are back would later
            // take back a change that happens to look like a rewrite cut short:
            // where it cannot go (a colleague's, in a sticky folder), its
            // writer, the folder's owner or root puts the bytes back instead.
            if (!mayRemove(st.st_uid, folder)) {
                reportUntrusted(path, "only its owner may remove it from this folder");
                return;
            }
            if (!putBackInterruptedRewrite(folder.path, *undo))
                return;
        }
    }
    ::unlink(path.c_str());
}

} // namespace

void finishInterruptedWrites(const std::string &path)
{
    if (path.empty())
        return;
    const std::string target = resolved(path);
    Folder folder;
    folder.path = parentFolder(target);
    folder.fileName = nameOf(target);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        folder.file = st;
        char acl[4096];
        const ssize_t size = ::getxattr(target.c_str(), "system.posix_acl_access", acl, sizeof acl);
        if (size >= 0)
            folder.fileAcl = std::string(acl, static_cast<size_t>(size));
        else if (errno == ENODATA || errno == ENOTSUP)
            folder.fileAcl = std::string();
    }
    if (::stat(folder.path.c_str(), &st) == 0)
        folder.itself = st;

    std::vector<Leftover> found;
    if (DIR *dir = ::opendir(folder.path.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (std::optional<Leftover> leftover = leftoverNamed(entry->d_name))
                found.push_back(std::move(*leftover));
        }
        ::closedir(dir);
    }
    for (const Leftover &leftover : found)
        finishLeftover(folder, leftover);
}
