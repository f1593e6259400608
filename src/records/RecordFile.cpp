#include "records/RecordFile.h"

#include "records/RecordLine.h"

#include "common/WriteAccess.h"

#include <cerrno>
#include <climits>
#include <mutex>
#include <system_error>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both fixtures' jobs append through here: one check-and-append at a time in
// this program. The file lock does the same between programs sharing a folder.
std::mutex &appendMutex()
{
    static std::mutex mutex;
    return mutex;
}

RecordFailure failure(const std::string &path, int error)
{
    return RecordFailure{path, std::generic_category().message(error)};
}

// A descriptor closed at the end of the scope.
struct OpenFile
{
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

void syncFolder(const std::string &folder)
{
    // Best effort: the record itself is on disk already; this keeps the name
    // of a file or folder made for it.
    OpenFile dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

// What goes before the next line when the file does not end with a line
// break: the end of a line a power cut tore. When the torn part stopped inside
// a quoted field, the quote is closed first, or a spreadsheet would read the
// records that follow as part of that field.
std::string endOfTornLine(int fd, off_t size)
{
    size_t quotes = 0;
    char block[4096];
    for (off_t end = size; end > 0;) {
        const off_t begin = end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        const ssize_t got = ::pread(fd, block, static_cast<size_t>(end - begin), begin);
        if (got <= 0)
            break;
        for (ssize_t i = got - 1; i >= 0; --i) {
            if (block[i] == '\n') {
                if (end == size && i == got - 1)
                    return std::string();
                return quotes % 2 != 0 ? "\"\r\n" : "\r\n";
            }
            if (block[i] == '"')
                ++quotes;
        }
        end = begin;
    }
    return quotes % 2 != 0 ? "\"\r\n" : "\r\n";
}

// Writes all of `text` at the file's end; false, with errno set, when the
// file system takes less.
bool appendAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The day file opened and locked for this append, still the one its path
// names: a writer that lost a race to a failed first append of the day finds
// the file it opened removed, and opens anew.
std::optional<RecordFailure> openLocked(const std::string &path, OpenFile &file, bool &created)
{
    for (;;) {
        created = false;
        file.fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd >= 0) {
            created = true;
        } else if (errno == EEXIST) {
            file.fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
            if (file.fd < 0 && errno == ENOENT)
                continue; // removed between the two opens
        }
        if (file.fd < 0)
            return failure(path, errno);
        int locked = 0;
        while ((locked = ::flock(file.fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0)
            return failure(path, errno);
        struct stat opened{};
        struct stat named{};
        if (::fstat(file.fd, &opened) != 0)
            return failure(path, errno);
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            return std::nullopt;
        ::close(file.fd);
        file.fd = -1;
    }
}

} // namespace

std::optional<RecordFailure> recordFolderProblem(const std::string &folder)
{
    struct stat st{};
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return failure(folder, ENOTDIR);
        if (!mayWrite(folder, st))
            return failure(folder, EACCES);
        return std::nullopt;
    }
    if (errno != ENOENT)
        return failure(folder, errno);
    // Missing: made by the first record, in a parent that must be there.
    const std::string parent = parentFolder(folder);
    if (::stat(parent.c_str(), &st) != 0)
        return failure(folder, errno);
    if (!S_ISDIR(st.st_mode))
        return failure(folder, ENOTDIR);
    if (!mayWrite(parent, st))
        return failure(folder, EACCES);
    return std::nullopt;
}

std::optional<RecordFailure> appendRecord(const std::string &folder, const JobRecord &record)
{
    std::lock_guard lock(appendMutex());

    bool madeFolder = false;
    struct stat folderStat{};
    if (::stat(folder.c_str(), &folderStat) != 0) {
        if (errno != ENOENT)
            return failure(folder, errno);
        if (std::optional<RecordFailure> problem = recordFolderProblem(folder))
            return problem;
        if (::mkdir(folder.c_str(), 0777) == 0)
            madeFolder = true;
        else if (errno != EEXIST)
            return failure(folder, errno);
        if (::stat(folder.c_str(), &folderStat) != 0)
            return failure(folder, errno);
    }
    if (!S_ISDIR(folderStat.st_mode))
        return failure(folder, ENOTDIR);

    const std::string path = folder + "/" + dayFileName(record.endMs);
    struct stat fileStat{};
    if (::stat(path.c_str(), &fileStat) == 0) {
        if (!mayWrite(path, fileStat))
            return failure(path, EACCES);
    } else if (errno != ENOENT) {
        return failure(path, errno);
    } else if (!mayWrite(folder, folderStat)) {
        return failure(path, EACCES);
    }

    // What this append made goes again when the record does not get in.
    auto undoMade = [&](bool createdFile) {
        if (createdFile)
            ::unlink(path.c_str());
        if (madeFolder)
            ::rmdir(folder.c_str());
    };

    OpenFile file;
    bool created = false;
    if (std::optional<RecordFailure> problem = openLocked(path, file, created)) {
        undoMade(false);
        return problem;
    }
    struct stat opened{};
    if (::fstat(file.fd, &opened) != 0) {
        const int error = errno;
        undoMade(created);
        return failure(path, error);
    }
    const off_t size = opened.st_size;
    std::string text = size == 0 ? headerLine() : endOfTornLine(file.fd, size);
    text += recordLine(record);

    if (!appendAll(file.fd, text) || ::fsync(file.fd) != 0) {
        // Cut back to the file as it was: a partial line would break it.
        const int error = errno;
        if (::ftruncate(file.fd, size) == 0)
            ::fsync(file.fd);
        undoMade(created);
        return failure(path, error);
    }
    if (created)
        syncFolder(folder);
    if (madeFolder)
        syncFolder(parentFolder(folder));
    return std::nullopt;
}

std::string stationName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}
