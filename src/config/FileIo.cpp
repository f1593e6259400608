/*
 * Provides the descriptor and file helpers behind the config writers. OwnFile makes a new file
 * with a unique name in a folder and holds an exclusive lock on it. It records that name in a
 * process-wide set for as long as the object lives, so inUse can tell this process's live files
 * from leftovers. readAllFrom, writeAllAt and putInPlace use positioned reads and writes, retry on
 * EINTR, and report any other failure as nullopt or false.
 */
#include "config/FileIo.h"

#include "config/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards the name set, which OwnFile objects on any thread add to and remove from.
std::mutex ownNamesMutex;
std::set<std::string> &ownNamesInUse()
{
    static std::set<std::string> names;
    return names;
}

} // namespace

bool Fd::close()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
}

int Fd::release()
{
    // The caller now owns the descriptor; close() and the destructor no longer touch it.
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

OwnFile::OwnFile(const std::string &folder, std::string_view prefix)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Pid 412 with counter 3 gives the prefix followed by "412-3".
        m_name = std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        m_path = folder + "/" + m_name;
        {
            const std::lock_guard<std::mutex> lock(ownNamesMutex);
            // The name is registered before the file exists, so inUse never sees a created file of
            // ours as a leftover.
            ownNamesInUse().insert(m_name);
        }
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            m_fd = fd;
            struct stat st {};
            if (::fstat(fd, &st) == 0)
                m_newFileMode = st.st_mode & 07777;
            if (::fchmod(fd, 0600) != 0) {
            }
            return;
        }
        forget();
        // Only a name clash tries again; any other error leaves m_fd at -1.
        if (errno != EEXIST)
            return;
    }
}

OwnFile::~OwnFile()
{
    close();
    forget();
}

bool OwnFile::close()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
}

void OwnFile::remove() const
{
    ::unlink(m_path.c_str());
}

bool OwnFile::inUse(const std::string &name)
{
    const std::lock_guard<std::mutex> lock(ownNamesMutex);
    return ownNamesInUse().count(name) != 0;
}

void OwnFile::forget()
{
    const std::lock_guard<std::mutex> lock(ownNamesMutex);
    ownNamesInUse().erase(m_name);
}

std::optional<std::string> readAllFrom(int fd)
{
    std::string content;
    char buffer[8192];
    for (;;) {
        // Reading at offset content.size() leaves the descriptor's own position unused.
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
        // A zero-byte write also fails, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool putInPlace(int fd, std::string_view content)
{
    // The truncate drops the old tail: 10 bytes written over 25 leave a 10-byte file.
    return writeAllAt(fd, content, 0) && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0
        && ::fsync(fd) == 0;
}

void syncFolder(const std::string &folder)
{
    const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

std::string nameOf(const std::string &path)
{
    // With no slash, rfind gives npos, npos + 1 is 0, and the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

std::string resolved(const std::string &path)
{
    char buffer[PATH_MAX];
    // When the path cannot be resolved, it is returned unchanged.
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

std::optional<std::string> readWholeFile(const std::string &path)
{
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    return readAllFrom(fd.get());
}
