// Feeds one input, taken as the bytes of a cfg.ini, through the profile
// reader, the writer and the list splitter, then as a real file through the
// reads of start-up and Select and a write, and traps on any broken rule.
#include "common/Exception.h"
#include "common/LetterCase.h"
#include "config/AtomicFile.h"
#include "config/Config.h"
#include "config/ProfileText.h"
#include "config/SplitList.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Name
{
    std::string section;
    std::string key;
};

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool sameName(std::string_view a, std::string_view b)
{
    return sameIgnoringLetterCase(trimBlanks(a), trimBlanks(b));
}

void checkSplit(const std::string &value)
{
    const int count = SplitList(value);
    const std::vector<std::string> all = splitAllTokens(value);
    require(count >= 1 && count <= kSplitSlots);
    require(count == static_cast<int>(std::min<size_t>(all.size(), kSplitSlots)));
    for (int i = 0; i < count; ++i) {
        const std::string &whole = all[static_cast<size_t>(i)];
        const size_t length = std::strlen(splitToken(i));
        require(length < kSplitSlotSize);
        require(whole.compare(0, length, splitToken(i), length) == 0);
    }
}

// The lookups of the system, and one section and key taken from the input.
std::vector<Name> namesFor(const std::string &text)
{
    std::vector<Name> names = {{"comm", "Selected"}, {"comm", "selectlist"},
                               {"f1_setting", "enable"}, {"F2_SETTING", "com"},
                               {"SchemeA", "DelSysFPrefix"}, {"", "SysFPath"}};
    const std::string firstLine = text.substr(0, std::min(text.find_first_of("\r\n"), size_t(24)));
    const size_t equals = firstLine.find('=');
    if (equals != std::string::npos)
        names.push_back({firstLine.substr(equals + 1), firstLine.substr(0, equals)});
    return names;
}

void checkWrite(const std::string &text, const Name &target, const std::vector<Name> &names)
{
    std::string written;
    try {
        written = profileWithValue(text, target.section, target.key, "v-1");
    } catch (const std::invalid_argument &) {
        return;
    }
    require(profileValue(written, target.section, target.key) == std::string("v-1"));
    for (const Name &other : names) {
        if (sameName(other.section, target.section) && sameName(other.key, target.key))
            continue;
        require(profileValue(written, other.section, other.key)
                == profileValue(text, other.section, other.key));
    }
}

// A folder of the fuzz run's own, inside BRISK_FUZZ_DIR when it is set, else
// in memory where the system offers it, so that the flushes of every write
// cost nothing. Removed at the end of the run.
class FuzzFolder
{
public:
    FuzzFolder()
    {
        const char *const bases[] = {std::getenv("BRISK_FUZZ_DIR"), "/dev/shm", std::getenv("TMPDIR"), "/tmp"};
        for (const char *base : bases) {
            if (!base)
                continue;
            std::string pattern = std::string(base) + "/cfg-fuzz-XXXXXX";
            if (::mkdtemp(pattern.data())) {
                m_path = pattern;
                break;
            }
        }
        require(!m_path.empty());
    }
    ~FuzzFolder()
    {
        for (const std::string &name : entries())
            ::unlink((m_path + "/" + name).c_str());
        ::rmdir(m_path.c_str());
    }
    const std::string &path() const { return m_path; }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR *dir = ::opendir(m_path.c_str())) {
            while (const dirent *entry = ::readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names.emplace_back(entry->d_name);
            }
            ::closedir(dir);
        }
        return names;
    }

private:
    std::string m_path;
};

std::string asRead(const std::string &text, const std::string &section, const std::string &key)
{
    return ProfileFile::valueAsRead(profileValue(text, section, key).value_or(std::string()));
}

int32_t intAsRead(const std::string &text, const std::string &section, const std::string &key,
                  int32_t defaultValue)
{
    return parseProfileInt(asRead(text, section, key)).value_or(defaultValue);
}

template <size_t N>
void checkSlots(const std::array<std::string, N> &slots)
{
    for (const std::string &slot : slots)
        require(slot.size() < kSplitSlotSize && slot.find('\0') == std::string::npos);
}

// What start-up and Select read from the file is what the rules give for its bytes.
void checkFileReads(ProfileFile &file, const std::string &text)
{
    SchemeList list;
    const bool listed = ReadSchemeList(file, list);
    require(listed == !asRead(text, "comm", "selectlist").empty());
    require(!list.names.empty() && list.names.size() <= SchemeList::kMaxNames);
    require(list.selectedIndex == intAsRead(text, "comm", "Selected", 0));

    const FixtureSettings settings = ReadFixtureSettings(file);
    const char *const sections[2] = {"f1_setting", "f2_setting"};
    for (int f = 0; f < 2; ++f) {
        require(settings.enabled[f] == (intAsRead(text, sections[f], "enable", 0) != 0));
        require(settings.comPort[f] == intAsRead(text, sections[f], "com", f + 1));
    }

    for (size_t i = 0; i < std::min<size_t>(list.names.size(), 3); ++i) {
        const std::string &name = list.names[i];
        Scheme scheme;
        require(ReadScheme(file, name, scheme) == asRead(text, name, "CustomFPath"));
        require(scheme.name == name && scheme.sysFPath == asRead(text, name, "SysFPath"));
        require(scheme.delCustomF == (intAsRead(text, name, "DelCustomF", 0) != 0));
        checkSlots(scheme.customFPath);
        checkSlots(scheme.delSysFPrefix);
        checkSlots(scheme.remainSysF);
        for (int slot = 0; slot < listLength(scheme.customFPath); ++slot)
            require(!scheme.customFPath[static_cast<size_t>(slot)].empty());
    }
}

// The input as a real cfg.ini, read and written as the tool does. An input of
// odd length gets a second name for the file, so that the write rewrites it in
// place; otherwise a new file replaces it.
void checkFile(const std::string &text)
{
    static const FuzzFolder folder;
    const std::string path = folder.path() + "/cfg.ini";
    const std::string second = folder.path() + "/shared.ini";
    const bool linked = text.size() % 2 == 1;
    ::unlink(path.c_str());
    ::unlink(second.c_str());
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        require(fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
        ::close(fd);
    }
    require(!linked || ::link(path.c_str(), second.c_str()) == 0);
    struct stat before {};
    ::stat(path.c_str(), &before);

    ProfileFile file(path);
    checkFileReads(file, text);

    const int32_t index = static_cast<int32_t>(text.size() % 5) - 1;
    const std::string expected = profileWithValue(text, "comm", "Selected", std::to_string(index));
    WriteSelectedIndex(file, index);
    require(readWholeFile(path) == expected);
    require(folder.entries().size() == (linked ? 2u : 1u)); // nothing left beside it
    struct stat after {};
    ::stat(path.c_str(), &after);
    require((after.st_mode & 07777) == (before.st_mode & 07777));
    if (linked)
        require(after.st_ino == before.st_ino && after.st_nlink == 2 && readWholeFile(second) == expected);

    // A file nobody may write is refused and stays as it was.
    ::chmod(path.c_str(), 0444);
    bool refused = false;
    try {
        WriteSelectedIndex(file, index + 1);
    } catch (const Exception &) {
        refused = true;
    }
    require(refused && readWholeFile(path) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::vector<Name> names = namesFor(text);
    for (const Name &name : names) {
        if (const auto value = profileValue(text, name.section, name.key)) {
            checkSplit(*value);
            parseProfileInt(*value);
        }
    }
    checkSplit(text);
    parseProfileInt(text);
    for (const Name &name : names)
        checkWrite(text, name, names);
    checkFile(text);
    return 0;
}
