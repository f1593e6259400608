#include "config/ProfileFile.h"

#include "common/Exception.h"
#include "config/AtomicFile.h"
#include "config/ProfileLock.h"
#include "config/ProfileText.h"

#include <unistd.h>

ProfileFile::ProfileFile(std::string path)
    : m_path(std::move(path))
{
}

ProfileFile::~ProfileFile() = default;

Exception ProfileFile::refusal() const
{
    // An empty path names no file (the current directory could not be read).
    return Exception(formatText("Unable to write to %s", m_path.empty() ? "cfg.ini" : m_path.c_str()));
}

ProfileFile::WriteGroup::WriteGroup(ProfileFile &file)
    : m_file(file)
{
    if (m_file.m_groupLock)
        return;
    if (m_file.m_path.empty())
        throw m_file.refusal();
    auto lock = std::make_unique<ProfileLock>(m_file.m_path);
    if (!lock->held())
        throw m_file.refusal();
    m_file.m_groupLock = std::move(lock);
    m_took = true;
}

ProfileFile::WriteGroup::~WriteGroup()
{
    if (m_took)
        m_file.m_groupLock.reset();
}

std::string ProfileFile::readString(const std::string &section, const std::string &key,
                                    const std::string &defaultValue)
{
    const std::optional<std::string> value = findValue(section, key);
    return valueAsRead(value ? *value : defaultValue);
}

std::string ProfileFile::valueAsRead(std::string_view value)
{
    // The platform's reader hands back a C string: a NUL ends the value there.
    value = value.substr(0, value.find('\0'));
    return std::string(value.substr(0, kMaxValueLength));
}

int32_t ProfileFile::readInt(const std::string &section, const std::string &key, int32_t defaultValue)
{
    return parseProfileInt(readString(section, key, std::string())).value_or(defaultValue);
}

std::optional<std::string> ProfileFile::findValue(const std::string &section,
                                                  const std::string &key) const
{
    return profileValue(readWholeFile(m_path).value_or(std::string()), section, key);
}

bool ProfileFile::hasSection(const std::string &section) const
{
    return profileHasSection(readWholeFile(m_path).value_or(std::string()), section);
}

void ProfileFile::writeString(const std::string &section, const std::string &key,
                              const std::string &value)
{
    // Another writer's change, made between our read and our write, would be lost.
    const WriteGroup group(*this);
    // A write cut short by a kill is put right before the file is read again.
    ::finishInterruptedWrites(m_path);
    const std::optional<std::string> old = readWholeFile(m_path);
    // A file that exists but cannot be read is not rewritten from nothing.
    if (!old && ::access(m_path.c_str(), F_OK) == 0)
        throw refusal();
    const std::string content = profileWithValue(old.value_or(std::string()), section, key, value);
    if (!replaceFileContent(m_path, content, m_groupLock->descriptor()))
        throw refusal();
}

void ProfileFile::writeInt(const std::string &section, const std::string &key, int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void ProfileFile::finishInterruptedWrites()
{
    // Not while another process writes: the file may be cut short for a moment.
    if (m_groupLock) {
        ::finishInterruptedWrites(m_path);
        return;
    }
    const ProfileLock lock(m_path);
    if (lock.held())
        ::finishInterruptedWrites(m_path);
}
