#pragma once

#include "common/DisplayText.h"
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
    std::string name;        // the name as the job sees it (cut to 63 bytes)
    std::string handsetName; // the whole name on the handset
    Action action = Untouched;
    int times = 0;           // deletion-table entries the name takes
    std::string spareToken;  // the remain token that spares it
    bool cut = false;        // longer on the handset: the job asks for the cut name
    // What the pass leaves: whether the file is still there afterwards, and
    // which of the deletes of its name fails (1 for the first) and why.
    bool stays = true;
    int failedDelete = 0;
    std::string failure;
};

struct FolderRun
{
    std::string folder;       // as the scheme gives it
    std::string problem;      // why the search fails; empty when it runs
    bool noFile = false;      // the search finds nothing (the library's 18)
    bool reached = true;      // false: the pass ends, or never runs, before this folder
    std::vector<FileVerdict> files;
};

// What a job with the scheme would do on one emulated handset, pass by pass.
struct DryRun
{
    std::string handset;
    std::string scheme;
    std::string connectProblem; // why the connect fails; empty when it succeeds
    FolderRun system;
    bool systemPassOk = false;
    std::string systemFailure;  // why the system-file pass fails
    int systemRounds = 0;       // searches that fill a deletion table (at most 512 names each)
    bool customPassRuns = false;
    bool customPassOk = false;
    std::string customFailure;  // why the custom pass fails
    std::vector<FolderRun> custom;

    // Whether the job ends OK; otherwise it ends "Operation Fail".
    bool jobOk() const { return connectProblem.empty() && systemPassOk && (!customPassRuns || customPassOk); }
};

// The bytes of a cfg.ini text as a report shows them: in double quotes, in
// their display form (UTF-8 where valid, otherwise Windows-1252).
std::string quotedText(const std::string &bytes);

// The `[record]` setting as Select reads it, and what the first job's record
// would meet at the folder. Found without making or writing anything.
struct RecordsEntry
{
    enum State {
        Off,      // no folder: the jobs write nothing
        Ready,    // the folder is there and may be written
        Missing,  // not there yet: the first record makes it
        Unusable, // every record would fail; `problem` says why
    };
    RecordSetting setting; // `folder` as cfg.ini holds it, and as the tool resolves it
    State state = Off;
    std::string problem;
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
    RecordsEntry records;
    std::vector<CheckWarning> warnings;
    std::optional<DryRun> dryRun;

    // 0 clean, 1 with warnings, 2 when the file cannot be used.
    int exitStatus() const { return !usable ? 2 : warnings.empty() ? 0 : 1; }
};

// The tool reads cfg.ini in its start directory, so a relative record folder
// is taken from the folder of the file at `path`.
CfgReport checkCfg(const std::string &path);
