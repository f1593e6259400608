#pragma once

#include "config/ProfileFile.h"
#include "config/RecordSetting.h"
#include "config/Scheme.h"
#include "config/SplitList.h"

#include <cstdint>
#include <string>
#include <vector>

// The scheme names read at start-up, and the position of the one to preselect.
struct SchemeList
{
    static constexpr int kMaxNames = 16;
    std::vector<std::string> names;
    int32_t selectedIndex = 0;
};

// Both fixtures' settings as cfg.ini keeps them; index 0 is fixture 1.
struct FixtureSettings
{
    bool enabled[2] = {false, false};
    int32_t comPort[2] = {1, 2};
};

// "<dir>/cfg.ini"; empty, naming no file, for an empty `directory`, so that an
// unreadable current directory reads every default and refuses every write.
std::string cfgPath(const std::string &directory);
// The current directory as the system reports it now; empty when it cannot
// (the folder was removed under the running tool, or its path is too long).
std::string currentDirectory();

// Reads Selected, then selectlist. Returns false, leaving `list` with one empty
// name, when selectlist is missing or empty. Names past the 16th are cut.
bool ReadSchemeList(ProfileFile &file, SchemeList &list);
FixtureSettings ReadFixtureSettings(ProfileFile &file);
// Throws Exception "Unable to write to <path>" when the file cannot be written.
void WriteSelectedIndex(ProfileFile &file, int32_t index);
// Empties `scheme`, names it `name` and fills it from the section of that
// name; returns CustomFPath as read. Entries past a list's slots are cut.
std::string ReadScheme(ProfileFile &file, const std::string &name, Scheme &scheme);
// enable f1, enable f2, com f1, com f2; throws like WriteSelectedIndex at the
// first write that fails.
void WriteFixtureSettings(ProfileFile &file, const FixtureSettings &settings);
// Reads `folder` of the section `record`. A relative folder is taken from
// `startDirectory`; without the key, with an empty value, or with a relative
// one and no start directory, records are off (an empty folder).
RecordSetting ReadRecordSetting(ProfileFile &file, const std::string &startDirectory);
