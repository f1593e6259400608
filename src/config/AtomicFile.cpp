#include "config/AtomicFile.h"

#include "common/WriteAccess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <set>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// New content on its way to the rename over the file.
constexpr std::string_view kTempPrefix = ".cfg-write-";
// The old and new bytes of a file being rewritten in place.
constexpr std::string_view kUndoPrefix = ".cfg-undo-";
constexpr std::string_view kUndoMagic = "cfg-undo";
// Who may use a file besides its mode bits.
constexpr const char *kAccessList = "system.posix_acl_access";

// Closes its descriptor at the end of the scope.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { close(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; false when the file system reports a write it could not finish.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string nameOf(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

// A link named `path` leads to the file that is written, and its folder.
std::string resolved(const std::string &path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

std::optional<std::string> readAllFrom(int fd)
{
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(content.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return content;
        content.append(buffer, static_cast<size_t>(n));
    }
}

bool writeAllAt(int fd, std::string_view content, off_t offset)
{
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file's bytes become `content`, in place, on disk.
bool putInPlace(int fd, std::string_view content)
{
    return writeAllAt(fd, content, 0) && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0
        && ::fsync(fd) == 0;
}

void syncFolder(const std::string &folder)
{
    const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

std::optional<std::string> accessList(int fd)
{
    const ssize_t size = ::fgetxattr(fd, kAccessList, nullptr, 0);
    if (size < 0)
        return std::nullopt;
    std::string list(static_cast<size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(fd, kAccessList, list.data(), list.size());
    if (got < 0)
        return std::nullopt;
    list.resize(static_cast<size_t>(got));
    return list;
}

// The names of the files this process's writes have in use now. A file named
// after this process that is not among them is a leftover: of a write of ours
// that could not clean up after itself, or of an earlier process that had the
// same number.
std::mutex ownNamesMutex;
std::set<std::string> &ownNamesInUse()
{
    static std::set<std::string> names;
    return names;
}

bool ownNameInUse(const std::string &name)
{
    const std::lock_guard<std::mutex> lock(ownNamesMutex);
    return ownNamesInUse().count(name) != 0;
}

// A file of this writer's own in `folder`, named after the process and locked
// for as long as it is open: a later writer knows it from the leftover of a
// writer that died. Made with 0666, so the umask gives a new cfg.ini the mode
// any new file would get; nothing is written to it before its mode is set.
class OwnFile
{
public:
    OwnFile(const std::string &folder, std::string_view prefix)
    {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
            m_path = folder + "/" + m_name;
            {
                const std::lock_guard<std::mutex> lock(ownNamesMutex);
                ownNamesInUse().insert(m_name);
            }
            const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::flock(fd, LOCK_EX);
                m_fd = fd;
                return;
            }
            forget();
            if (errno != EEXIST)
                return;
        }
    }
    ~OwnFile()
    {
        close();
        forget();
    }
    OwnFile(const OwnFile &) = delete;
    OwnFile &operator=(const OwnFile &) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string &path() const { return m_path; }
    // Closes now; false when the file system reports a write it could not finish.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void remove() const { ::unlink(m_path.c_str()); }

private:
    void forget()
    {
        const std::lock_guard<std::mutex> lock(ownNamesMutex);
        ownNamesInUse().erase(m_name);
    }

    std::string m_name;
    std::string m_path;
    int m_fd = -1;
};

// --- Leftovers of writers that no longer run ---------------------------------

struct Leftover
{
    bool undo = false;
    pid_t pid = 0;
};

std::optional<Leftover> leftoverNamed(std::string_view name)
{
    Leftover leftover;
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

// A fingerprint of the new bytes, enough to tell them whole from a part.
uint64_t fingerprint(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ull; // 64-bit FNV-1a
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The undo record: a header line, the file's name in its folder, its old bytes.
std::string undoRecord(const struct stat &file, const std::string &name, std::string_view before,
                       std::string_view after)
{
    std::ostringstream record;
    record << kUndoMagic << ' ' << static_cast<unsigned long long>(file.st_dev) << ' '
           << static_cast<unsigned long long>(file.st_ino) << ' ' << name.size() << ' '
           << before.size() << ' ' << after.size() << ' ' << fingerprint(after) << '\n'
           << name << before;
    return record.str();
}

struct Undo
{
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string name;
    std::string before;
    size_t afterSize = 0;
    uint64_t afterFingerprint = 0;
};

// Nothing for a record cut short: its writer died before it touched the file.
std::optional<Undo> parseUndo(const std::string &record)
{
    const size_t headerEnd = record.find('\n');
    if (headerEnd == std::string::npos)
        return std::nullopt;
    std::istringstream header(record.substr(0, headerEnd));
    std::string magic;
    Undo undo;
    size_t nameSize = 0, beforeSize = 0;
    if (!(header >> magic >> undo.device >> undo.inode >> nameSize >> beforeSize >> undo.afterSize
          >> undo.afterFingerprint)
        || magic != kUndoMagic)
        return std::nullopt;
    const size_t rest = record.size() - headerEnd - 1;
    if (nameSize > rest || beforeSize != rest - nameSize)
        return std::nullopt;
    undo.name = record.substr(headerEnd + 1, nameSize);
    undo.before = record.substr(headerEnd + 1 + nameSize);
    if (undo.name.empty() || undo.name.find('/') != std::string::npos)
        return std::nullopt;
    return undo;
}

// Whether `now`, last changed at `changed`, can be what a rewrite in place that
// began after `began` left when it was cut short: changed within seconds of
// the start, no longer than the longer of old and new, and the old bytes
// wherever the new ones do not reach. Anything else was changed by someone
// else since, and is theirs.
bool cutShort(std::string_view now, time_t changed, time_t began, const Undo &undo)
{
    if (changed > began + 5 || now.size() > std::max(undo.before.size(), undo.afterSize))
        return false;
    for (size_t i = undo.afterSize; i < now.size(); ++i) {
        if (now[i] != undo.before[i])
            return false;
    }
    return true;
}

// Puts back the old bytes a writer that died kept in its undo file, unless the
// file holds the new bytes whole. Returns whether the undo file is done with.
bool undoInterruptedRewrite(const std::string &folder, int undoFd, const struct stat &undoStat)
{
    const std::optional<std::string> record = readAllFrom(undoFd);
    if (!record)
        return false;
    const std::optional<Undo> undo = parseUndo(*record);
    if (!undo)
        return true;
    const Fd file(::open((folder + "/" + undo->name).c_str(),
                         O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid())
        return errno == ENOENT || errno == ELOOP; // gone, or replaced by a link: nothing to put back
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return false;
    if (static_cast<unsigned long long>(st.st_dev) != undo->device
        || static_cast<unsigned long long>(st.st_ino) != undo->inode || !S_ISREG(st.st_mode))
        return true; // replaced since by a whole new file
    const std::optional<std::string> now = readAllFrom(file.get());
    if (!now)
        return false;
    const bool whole = *now == undo->before
        || (now->size() == undo->afterSize && fingerprint(*now) == undo->afterFingerprint);
    if (whole || !cutShort(*now, st.st_mtime, undoStat.st_mtime, *undo))
        return true;
    return putInPlace(file.get(), undo->before);
}

void finishLeftover(const std::string &folder, const std::string &name, const Leftover &leftover)
{
    const std::string path = folder + "/" + name;
    const auto writerRuns = [&](time_t lastWritten) {
        return leftover.pid == ::getpid() ? ownNameInUse(name) : runsSince(leftover.pid, lastWritten);
    };
    struct stat st {};
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid()) {
        // Another operator's temporary file may be closed to us and still go
        // once its writer is gone; an undo file must be read first.
        if (!leftover.undo && errno == EACCES && ::lstat(path.c_str(), &st) == 0
            && S_ISREG(st.st_mode) && !writerRuns(st.st_mtime))
            ::unlink(path.c_str());
        return;
    }
    // A running writer holds the lock on its files for as long as it writes.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // No link left: another process finished this leftover while we waited.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink == 0)
        return;
    if (writerRuns(st.st_mtime))
        return;
    if (leftover.undo && !undoInterruptedRewrite(folder, fd.get(), st))
        return;
    ::unlink(path.c_str());
}

void finishInFolder(const std::string &folder)
{
    std::vector<std::pair<std::string, Leftover>> found;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (const std::optional<Leftover> leftover = leftoverNamed(entry->d_name))
                found.emplace_back(entry->d_name, *leftover);
        }
        ::closedir(dir);
    }
    for (const auto &[name, leftover] : found)
        finishLeftover(folder, name, leftover);
}

// --- Writing ------------------------------------------------------------------

enum class Outcome { Done, Failed, CannotKeep };

// Writes `content` to a new file beside `target` and renames it over it. With
// `old`, the new file first takes the old one's owner, group, mode and access
// list; when it cannot carry them all, nothing is written (CannotKeep).
Outcome replaceByRename(const std::string &folder, const std::string &target,
                        const struct stat *old, const std::string &content)
{
    OwnFile temp(folder, kTempPrefix);
    if (!temp.valid())
        return Outcome::Failed;
    if (old) {
        // Owner first: a chown clears set-id bits that the chmod then restores.
        // Only root may give a file away, and only to a group it is in.
        if (::fchown(temp.fd(), old->st_uid, old->st_gid) != 0) {
        }
        if (::fchmod(temp.fd(), old->st_mode & 07777) != 0) {
        }
        const Fd oldFile(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        struct stat now {};
        const bool keeps = ::fstat(temp.fd(), &now) == 0 && now.st_uid == old->st_uid
            && now.st_gid == old->st_gid && (now.st_mode & 07777) == (old->st_mode & 07777)
            && oldFile.valid() && accessList(temp.fd()) == accessList(oldFile.get());
        if (!keeps) {
            temp.remove();
            return Outcome::CannotKeep;
        }
    }
    bool ok = writeAllAt(temp.fd(), content, 0) && ::fsync(temp.fd()) == 0;
    ok = temp.close() && ok;
    ok = ok && ::rename(temp.path().c_str(), target.c_str()) == 0;
    if (!ok) {
        temp.remove();
        return Outcome::Failed;
    }
    syncFolder(folder); // the rename itself reaches the disk
    return Outcome::Done;
}

// Rewrites the file itself, so that its owner, group, mode and links stay.
// Its old bytes go to an undo file first, on disk before the first byte of
// the file changes.
bool rewriteInPlace(const std::string &folder, const std::string &target, const std::string &content)
{
    const Fd file(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const std::optional<std::string> old = readAllFrom(file.get());
    if (!old)
        return false;
    const OwnFile undo(folder, kUndoPrefix);
    if (!undo.valid())
        return false;
    // Whoever may use the file may read what a later writer would put back.
    if (::fchown(undo.fd(), static_cast<uid_t>(-1), st.st_gid) != 0) {
    }
    if (::fchmod(undo.fd(), (st.st_mode & 0666) | S_IRUSR | S_IWUSR) != 0) {
    }
    if (!writeAllAt(undo.fd(), undoRecord(st, nameOf(target), *old, content), 0)
        || ::fsync(undo.fd()) != 0) {
        undo.remove();
        return false;
    }
    syncFolder(folder);
    if (putInPlace(file.get(), content)) {
        undo.remove();
        return true;
    }
    // Cut short by a full disk or a size limit: the old bytes go back at once.
    // Should that fail too, the undo file stays for finishInterruptedWrites.
    if (putInPlace(file.get(), *old))
        undo.remove();
    return false;
}

} // namespace

std::optional<std::string> readWholeFile(const std::string &path)
{
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    return readAllFrom(fd.get());
}

bool replaceFileContent(const std::string &path, const std::string &content)
{
    if (path.empty())
        return false;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || !mayWrite(path, st)))
        return false;
    if (!exists && errno != ENOENT)
        return false;
    const std::string target = exists ? resolved(path) : path;
    const std::string folder = parentFolder(target);
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0 || !mayWrite(folder, folderStat))
        return false;

    if (!exists)
        return replaceByRename(folder, target, nullptr, content) == Outcome::Done;
    if (st.st_nlink == 1) {
        const Outcome outcome = replaceByRename(folder, target, &st, content);
        if (outcome != Outcome::CannotKeep)
            return outcome == Outcome::Done;
    }
    return rewriteInPlace(folder, target, content);
}

void finishInterruptedWrites(const std::string &path)
{
    if (!path.empty())
        finishInFolder(parentFolder(resolved(path)));
}
