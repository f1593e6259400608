#pragma once

#include <cstdint>
#include <string>

// One opening of a profile (INI) file, read and written by the rules of the
// station's profile functions. Nothing is cached between openings.
class ProfileFile
{
public:
    explicit ProfileFile(std::string path);

    const std::string &path() const { return m_path; }

    std::string readString(const std::string &section, const std::string &key,
                           const std::string &defaultValue);
    int32_t readInt(const std::string &section, const std::string &key, int32_t defaultValue);

    // Throws Exception "Unable to write to <path>" and leaves the file as it was.
    void writeString(const std::string &section, const std::string &key, const std::string &value);
    void writeInt(const std::string &section, const std::string &key, int32_t value);

private:
    std::string m_path;
};
