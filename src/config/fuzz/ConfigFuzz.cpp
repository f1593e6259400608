// Feeds one input, taken as the bytes of a cfg.ini, through the profile
// reader, the writer and the list splitter, and traps on any broken rule.
#include "config/ProfileText.h"
#include "config/SplitList.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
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
    return sameIgnoringAsciiCase(trimBlanks(a), trimBlanks(b));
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
    const std::string firstLine = text.substr(0, std::min(text.find('\n'), size_t(24)));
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
    return 0;
}
