#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One opening of a profile (INI) file, read and written by the rules of the
// station's profile functions. Nothing is cached: every read reads the file as
// it stands, every write gives it its whole new content (see replaceFileContent).
// An empty path names no file: every read gives the default, every write is
// refused with "Unable to write to cfg.ini".
class Exception;
class ProfileLock;

class ProfileFile
{
public:
    // The longest value a read returns; the rest of a longer value is cut.
    static constexpr size_t kMaxValueLength = 2047;

    explicit ProfileFile(std::string path);
    ~ProfileFile();

    const std::string &path() const { return m_path; }

    // Reading never fails: a missing file, section or key gives the default.
    // A value is cut at its first NUL byte, then to kMaxValueLength.
    std::string readString(const std::string &section, const std::string &key,
                           const std::string &defaultValue);
    int32_t readInt(const std::string &section, const std::string &key, int32_t defaultValue);

    // A value found in the file as a read returns it.
    static std::string valueAsRead(std::string_view value);

    // The value as it stands, uncut (nothing when missing), and whether a
    // section exists: for the scheme checker, which reports what reads hide.
    std::optional<std::string> findValue(const std::string &section, const std::string &key) const;
    bool hasSection(const std::string &section) const;

    // Holds the file's lock (ProfileLock) from its read to the end of its
    // write, so that another process's write in between is not lost. Throws
    // Exception "Unable to write to <path>", leaving the file as it was, when
    // the file cannot be written or another writer keeps the lock too long.
    void writeString(const std::string &section, const std::string &key, const std::string &value);
    void writeInt(const std::string &section, const std::string &key, int32_t value);

    // Holds the file's lock across a group of writes for as long as it lives,
    // so that another process's write comes before them all or after them all.
    // Throws like a write when the lock cannot be had.
    class WriteGroup
    {
    public:
        explicit WriteGroup(ProfileFile &file);
        ~WriteGroup();
        WriteGroup(const WriteGroup &) = delete;
        WriteGroup &operator=(const WriteGroup &) = delete;

    private:
        ProfileFile &m_file;
        bool m_took = false;
    };

    // Puts right what writers killed in the middle of a write of this file
    // left behind (see finishInterruptedWrites); every write does so first.
    // Start-up calls it before its first read, under the lock; when another
    // writer keeps the lock too long it does nothing. Never fails.
    void finishInterruptedWrites();

private:
    Exception refusal() const;

    std::string m_path;
    std::unique_ptr<ProfileLock> m_groupLock; // while a WriteGroup holds it
};
