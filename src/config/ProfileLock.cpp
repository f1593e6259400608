/*
 * Takes an exclusive advisory lock on the file a path resolves to, or on its folder while that
 * file does not exist, retrying with short naps until a deadline. Once it has the lock, it checks
 * that the name still leads to the locked file, or still to nothing when the folder is locked. If
 * not, it closes the descriptor and starts again from a fresh resolve. A file system that refuses
 * locks counts as held, with no descriptor kept. Otherwise the descriptor stays open while the
 * object lives, and the destructor closes it.
 */
#include "config/ProfileLock.h"

#include "common/WriteAccess.h"
#include "config/FileIo.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

enum class Locking { Had, NotHad, NoLocksHere };

// Polls with a non-blocking flock every 5 ms instead of blocking, so the wait can end at the
// deadline. On EINTR it retries at once, without the nap.
Locking lockBefore(int fd, Clock::time_point deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Locking::Had;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            // A file system without locks writes as it always has.
            return errno == ENOLCK || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP
                ? Locking::NoLocksHere
                : Locking::NotHad;
        if (Clock::now() >= deadline)
            return Locking::NotHad;
        const timespec nap{0, 5 * 1000 * 1000};
        ::nanosleep(&nap, nullptr);
    }
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

ProfileLock::ProfileLock(const std::string &path, std::chrono::milliseconds wait)
{
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const std::string target = resolved(path);
        bool onFolder = false;
        // Opened for writing where it may be: a network file system grants a
        // lock only to a writer. Nothing is written through it.
        int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        // A file this process may only read still gets locked through a read-only open. ENOENT
        // skips this second try, since the file is missing either way.
        if (fd < 0 && errno != ENOENT)
            fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            onFolder = true;
        }
        if (fd < 0)
            return;
        const Locking locking = lockBefore(fd, deadline);
        if (locking == Locking::NoLocksHere) {
            ::close(fd);
            // Counts as held with m_fd left at -1, so nothing is kept open or closed later.
            m_held = true;
            return;
        }
        if (locking == Locking::NotHad) {
            ::close(fd);
            return;
        }
        struct stat locked {}, named {};
        const bool found = ::stat(target.c_str(), &named) == 0;
        // Guards against a race. Another writer may have created the file while the folder was
        // locked, or renamed a new file over the name while the old one was locked. In either case
        // the loop locks what the name leads to now.
        const bool current = onFolder ? !found && errno == ENOENT
                                      : found && ::fstat(fd, &locked) == 0 && sameFile(locked, named);
        if (current) {
            m_fd = fd;
            m_held = true;
            return;
        }
        ::close(fd);
        // The deadline is checked only after a stale lock. Even a zero wait gets one full try,
        // because lockBefore tries flock before it looks at the clock.
        if (Clock::now() >= deadline)
            return;
    }
}

ProfileLock::~ProfileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
