#include "records/RecordFile.h"

#include "records/RecordLine.h"

#include "common/WriteAccess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Both fixtures' jobs append through here: one check-and-append at a time in
// this program. The file lock does the same between programs sharing a folder.
std::timed_mutex &appendMutex()
{
    static std::timed_mutex mutex;
    return mutex;
}

RecordFailure failure(const std::string &path, int error)
{
    return RecordFailure{path, std::generic_category().message(error)};
}

// Why `path`, whose stat is `st`, may not be written (see mayWrite), as an
// errno value; 0 when it may. A read-only mount says so rather than looking
// like a question of permissions.
int writeRefusal(const std::string &path, const struct stat &st)
{
    if (mayWrite(path, st))
        return 0;
    if (::access(path.c_str(), W_OK) != 0 && errno != EACCES)
        return errno;
    return EACCES;
}

// The reason a record gives up on a lock another writer holds, or on the
// other fixture's append that waits for one.
RecordFailure lockedOut(const std::string &path)
{
    return RecordFailure{path, "locked by another writer for more than " + std::to_string(kRecordLockWait.count())
                                   + " s"};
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

// Where a reader of the file stands at its end, read as CSV from its first
// byte: inside a quoted field or not, and the last byte. A quoted field may
// hold line breaks, so only a reading from the start tells a record's end from
// a break inside a field; a quote inside an unquoted field is a plain
// character, as spreadsheets take it.
struct CsvEnd
{
    bool inQuotes = false;
    char last = '\0';
};

std::optional<CsvEnd> csvEnd(int fd, off_t size)
{
    // Only quotes change the state, so the scan goes from quote to quote. A
    // quote opens a field only where a field starts: after a comma, a line
    // break or at the file's start.
    enum { Outside, Quoted, QuoteInQuoted } state = Outside;
    char before = '\n'; // the byte before the block
    char block[65536];
    for (off_t offset = 0; offset < size;) {
        const size_t want = static_cast<size_t>(std::min<off_t>(size - offset, static_cast<off_t>(sizeof block)));
        const ssize_t got = ::pread(fd, block, want, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        const char *p = block;
        const char *const end = block + got;
        while (p < end) {
            if (state == QuoteInQuoted) {
                // A doubled quote stays inside; anything else follows the
                // closing one (text after it belongs to the field as text).
                if (*p == '"') {
                    state = Quoted;
                    ++p;
                } else {
                    state = Outside;
                }
                continue;
            }
            const char *quote = static_cast<const char *>(std::memchr(p, '"', static_cast<size_t>(end - p)));
            if (!quote)
                break;
            if (state == Quoted) {
                state = QuoteInQuoted;
            } else {
                const char previous = quote > block ? quote[-1] : before;
                if (previous == ',' || previous == '\n')
                    state = Quoted;
            }
            p = quote + 1;
        }
        before = block[got - 1];
        offset += got;
    }
    return CsvEnd{state == Quoted, before};
}

// What goes before the next line when the file does not end with a record's
// line break: the end of a line a power cut tore. A quote the torn part left
// open is closed first, or a spreadsheet would read the records that follow
// as part of that field; a line cut between its CR and its LF gets the LF
// alone, so its record stays whole.
std::string endOfTornLine(const CsvEnd &at)
{
    if (at.inQuotes)
        return "\"\r\n";
    if (at.last == '\n')
        return std::string();
    return at.last == '\r' ? "\n" : "\r\n";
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

// Takes the file's lock by `deadline`: a writer that holds it longer (a
// program hung on a share, say) must not hold up the job whose record waits.
// Polled, since flock itself has no time limit.
bool lockBy(int fd, Clock::time_point deadline, int &error)
{
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            error = errno;
            return false;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            error = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// The day file opened and locked for this append, still the one its path
// names: a writer that lost a race to a failed first append of the day finds
// the file it opened removed, and opens anew.
std::optional<RecordFailure> openLocked(const std::string &path, Clock::time_point deadline, OpenFile &file,
                                        bool &created)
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
        int error = 0;
        if (!lockBy(file.fd, deadline, error))
            return error == EWOULDBLOCK ? lockedOut(path) : failure(path, error);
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
        if (const int refused = writeRefusal(folder, st))
            return failure(folder, refused);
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
    if (const int refused = writeRefusal(parent, st))
        return failure(folder, refused);
    return std::nullopt;
}

std::optional<RecordFailure> appendRecord(const std::string &folder, const JobRecord &record)
{
    // One bound for the whole wait, the other fixture's append included.
    const Clock::time_point deadline = Clock::now() + kRecordLockWait;
    const std::string path = folder + "/" + dayFileName(record.endMs);
    std::unique_lock lock(appendMutex(), std::defer_lock);
    if (!lock.try_lock_until(deadline))
        return lockedOut(path);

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

    // A read-only folder refuses every record, also into a day file that is
    // already there: making a folder read-only is how a line stops its records.
    if (const int refused = writeRefusal(folder, folderStat))
        return failure(path, refused);
    struct stat fileStat{};
    if (::stat(path.c_str(), &fileStat) == 0) {
        if (const int refused = writeRefusal(path, fileStat))
            return failure(path, refused);
    } else if (errno != ENOENT) {
        return failure(path, errno);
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
    if (std::optional<RecordFailure> problem = openLocked(path, deadline, file, created)) {
        // A file made here whose lock another writer took is that writer's now.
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
    std::string text;
    if (size == 0) {
        text = headerLine();
    } else if (const std::optional<CsvEnd> at = csvEnd(file.fd, size)) {
        text = endOfTornLine(*at);
    } else {
        const int error = errno;
        undoMade(created);
        return failure(path, error);
    }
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
