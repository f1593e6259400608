#pragma once

// The pieces the replace, the rewrite in place and the leftovers share: whole
// reads and writes on a descriptor, and the writer's own files in the folder.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// New content on its way to the rename over the file.
constexpr std::string_view kTempPrefix = ".cfg-write-";
// The old and new bytes of a file being rewritten in place.
constexpr std::string_view kUndoPrefix = ".cfg-undo-";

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
    bool close();
    // Hands the descriptor over, to be closed by its new holder.
    int release();

private:
    int m_fd;
};

// A file of this writer's own in `folder`, named `prefix<pid>-<n>` and locked
// for as long as it is open: a later writer knows it from the leftover of a
// writer that died. It has mode 0600 until its writer gives it another, so
// nobody else reads what goes in first.
class OwnFile
{
public:
    OwnFile(const std::string &folder, std::string_view prefix);
    ~OwnFile();
    OwnFile(const OwnFile &) = delete;
    OwnFile &operator=(const OwnFile &) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string &path() const { return m_path; }
    // The mode the umask (or the folder's default access list) gives any new
    // file here: a cfg.ini made anew gets it.
    mode_t newFileMode() const { return m_newFileMode; }
    // Closes now; false when the file system reports a write it could not finish.
    bool close();
    void remove() const;

    // Whether a write of this process uses the file `name` now. A file named
    // after this process that none uses is a leftover: of a write of ours that
    // could not clean up after itself, or of an earlier process of that number.
    static bool inUse(const std::string &name);

private:
    void forget();

    std::string m_name;
    std::string m_path;
    int m_fd = -1;
    mode_t m_newFileMode = 0600;
};

std::optional<std::string> readAllFrom(int fd);
bool writeAllAt(int fd, std::string_view content, off_t offset);
// The file's bytes become `content`, in place, on disk.
bool putInPlace(int fd, std::string_view content);
// A rename or a new name in `folder` reaches the disk.
void syncFolder(const std::string &folder);
// The last name of `path`.
std::string nameOf(const std::string &path);
// A link named `path` leads to the file that is written, and its folder.
std::string resolved(const std::string &path);
