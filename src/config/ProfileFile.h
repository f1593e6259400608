#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One opening of a profile (INI) file, read and written by the rules of the
// station's profile functions. Nothing is cached: every read reads the file as
// it stands, every write replaces it whole (see replaceFileAtomically).
class ProfileFile
{
public:
    // The longest value a read returns; the rest of a longer value is cut.
    static constexpr size_t kMaxValueLength = 2047;

    explicit ProfileFile(std::string path);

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

    // Throws Exception "Unable to write to <path>" and leaves the file as it was.
    void writeString(const std::string &section, const std::string &key, const std::string &value);
    void writeInt(const std::string &section, const std::string &key, int32_t value);

private:
    std::string m_path;
};
