// What writers that no longer run left beside the file: temporary files to
// remove, undo files whose old bytes may have to go back. Nothing is taken
// from a file that someone else than this user or the file's owner could have
// written.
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
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    std::string fileName;           // the file the writes are for
    std::optional<uid_t> fileOwner; // its owner, when it exists
};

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
// Only a file of one name that this user or the file's owner made, that nobody
// else may change, is what a writer left: in a folder that others may write, anyone
// can put a file of that name there.
const char *distrust(const struct stat &st, const Folder &folder)
{
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (st.st_uid != ::geteuid() && (!folder.fileOwner || st.st_uid != *folder.fileOwner))
        return "owned by another user";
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
    if (::stat(target.c_str(), &st) == 0)
        folder.fileOwner = st.st_uid;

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
