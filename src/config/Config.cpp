#include "config/Config.h"

#include <algorithm>
#include <unistd.h>

namespace {

const char *const kFixtureSections[2] = {"f1_setting", "f2_setting"};

// Token i of the latest split into slot i, for the delete-prefix and remain
// lists, where an empty token is kept and so ends the list.
template <size_t N>
void fillSlots(std::array<std::string, N> &slots, const std::string &value)
{
    const int count = std::min(SplitList(value), static_cast<int>(N));
    for (int i = 0; i < count; ++i)
        slots[static_cast<size_t>(i)] = splitToken(i);
}

} // namespace

std::string cfgPath(const std::string &directory)
{
    // No directory is no file: never the root folder's cfg.ini.
    return directory.empty() ? std::string() : directory + "/cfg.ini";
}

std::string currentDirectory()
{
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return std::string();
    buffer.resize(buffer.find('\0'));
    // A folder removed under the process is reported as "(unreachable)..." by some systems.
    return buffer.front() == '/' ? buffer : std::string();
}

bool ReadSchemeList(ProfileFile &file, SchemeList &list)
{
    list.selectedIndex = file.readInt("comm", "Selected", 0);
    const std::string value = file.readString("comm", "selectlist", "");
    list.names.clear();
    if (value.empty()) {
        list.names.emplace_back();
        return false;
    }
    const int count = std::min(SplitList(value), SchemeList::kMaxNames);
    for (int i = 0; i < count; ++i)
        list.names.emplace_back(splitToken(i));
    return true;
}

FixtureSettings ReadFixtureSettings(ProfileFile &file)
{
    FixtureSettings settings;
    for (int f = 0; f < 2; ++f) {
        settings.enabled[f] = file.readInt(kFixtureSections[f], "enable", 0) != 0;
        settings.comPort[f] = file.readInt(kFixtureSections[f], "com", f + 1);
    }
    return settings;
}

void WriteSelectedIndex(ProfileFile &file, int32_t index)
{
    file.writeInt("comm", "Selected", index);
}

std::string ReadScheme(ProfileFile &file, const std::string &name, Scheme &scheme)
{
    scheme = Scheme();
    scheme.name = name;
    scheme.sysFPath = file.readString(name, "SysFPath", "");
    const std::string customFPath = file.readString(name, "CustomFPath", "");
    const int tokens = SplitList(customFPath);
    size_t next = 0;
    for (int i = 0; i < tokens && next < scheme.customFPath.size(); ++i) {
        if (*splitToken(i))
            scheme.customFPath[next++] = splitToken(i);
    }
    fillSlots(scheme.delSysFPrefix, file.readString(name, "DelSysFPrefix", ""));
    fillSlots(scheme.remainSysF, file.readString(name, "RemainSysF", ""));
    scheme.delCustomF = file.readInt(name, "DelCustomF", 0) != 0;
    return customFPath;
}

void WriteFixtureSettings(ProfileFile &file, const FixtureSettings &settings)
{
    // One dialog's settings whole: another tool's come before or after them.
    const ProfileFile::WriteGroup group(file);
    file.writeInt(kFixtureSections[0], "enable", settings.enabled[0] ? 1 : 0);
    file.writeInt(kFixtureSections[1], "enable", settings.enabled[1] ? 1 : 0);
    file.writeInt(kFixtureSections[0], "com", settings.comPort[0]);
    file.writeInt(kFixtureSections[1], "com", settings.comPort[1]);
}

RecordSetting ReadRecordSetting(ProfileFile &file, const std::string &startDirectory)
{
    RecordSetting setting;
    setting.value = file.readString("record", "folder", "");
    std::string folder = setting.value;
    // "records/" names the same folder; the log and the checker show it once.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || folder.front() == '/')
        setting.folder = folder;
    else if (!startDirectory.empty())
        setting.folder = (startDirectory == "/" ? "" : startDirectory) + "/" + folder;
    return setting;
}
