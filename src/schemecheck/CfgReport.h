#pragma once

#include "config/Config.h"

#include <optional>
#include <string>
#include <vector>

// One pitfall found: the section (a scheme's own name for a scheme key), the
// key (empty for the section as a whole) and what the tool will do about it.
struct CheckWarning
{
    std::string section;
    std::string key;
    std::string reason;
    bool isScheme = false;
};

struct SchemeEntry
{
    Scheme scheme;              // as ReadScheme fills it for the job
    std::string customFPathRaw; // the value as read, as the main window shows it
    bool hasSection = false;
};

struct FileVerdict
{
    enum Action { Delete, Spare, Untouched };
    std::string name;      // the name as the job sees it (cut to 63 bytes)
    Action action = Untouched;
    int times = 0;         // deletion-table entries the name takes
    std::string spareToken; // the remain token that spares it
    bool cut = false;       // longer on the handset: the job cannot delete it
};

struct FolderRun
{
    std::string folder;       // as the scheme gives it
    std::string problem;      // why the search fails; empty when it runs
    bool noFile = false;      // the search finds nothing (the library's 18)
    std::vector<FileVerdict> files;
};

struct DryRun
{
    std::string handset;
    std::string scheme;
    FolderRun system;
    bool systemPassOk = false;
    bool customPassRuns = false;
    std::vector<FolderRun> custom;
};

// What the tool loads from one cfg.ini, and every pitfall in it.
struct CfgReport
{
    std::string path;
    bool usable = false; // false: no selectlist, the tool stops at start-up
    std::string fatal;   // why it cannot be used
    SchemeList list;
    FixtureSettings fixtures;
    std::vector<SchemeEntry> schemes; // each listed name once, in list order
    std::vector<CheckWarning> warnings;
    std::optional<DryRun> dryRun;

    // 0 clean, 1 with warnings, 2 when the file cannot be used.
    int exitStatus() const { return !usable ? 2 : warnings.empty() ? 0 : 1; }
};

CfgReport checkCfg(const std::string &path);
