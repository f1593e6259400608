#include "schemecheck/DryRun.h"

#include "job/Selection.h"
#include "schemecheck/HandsetFolder.h"

#include <cstring>

namespace {

// The name buffer of a pass holds 64 bytes, so a longer name reaches the job cut.
constexpr size_t kNameBuffer = 64;

FolderRun searchFolder(const HandsetFolder &handset, const std::string &folder)
{
    FolderRun run;
    run.folder = folder;
    const auto real = handset.resolve(folder, run.problem);
    if (!real)
        return run;
    const auto names = HandsetFolder::files(*real, run.problem);
    if (!names)
        return run;
    for (const std::string &name : *names)
        run.files.push_back({name.substr(0, kNameBuffer - 1), FileVerdict::Untouched, 0, {},
                             name.size() >= kNameBuffer});
    run.noFile = run.files.empty();
    return run;
}

std::string sparingToken(const char *name, const Scheme &scheme)
{
    for (int r = 0; r < listLength(scheme.remainSysF); ++r) {
        if (std::strstr(name, scheme.remainSysF[static_cast<size_t>(r)].c_str()))
            return scheme.remainSysF[static_cast<size_t>(r)];
    }
    return std::string();
}

void judge(FileVerdict &file, const Scheme &scheme)
{
    file.times = selectionCount(file.name.c_str(), scheme);
    if (file.times > 0) {
        file.action = FileVerdict::Delete;
        return;
    }
    // A remain token only matters for a name some delete prefix would take.
    Scheme prefixesOnly = scheme;
    prefixesOnly.remainSysF = {};
    if (selectionCount(file.name.c_str(), prefixesOnly) > 0 && spareByRemain(file.name.c_str(), scheme)) {
        file.action = FileVerdict::Spare;
        file.spareToken = sparingToken(file.name.c_str(), scheme);
    }
}

void warnSearch(const FolderRun &run, const std::string &scheme, const std::string &key,
                const std::string &outcome, std::vector<CheckWarning> &warnings)
{
    if (!run.problem.empty())
        warnings.push_back({scheme, key, "on this handset the search of \"" + run.folder + "\" fails ("
                                + run.problem + "): " + outcome, true});
    for (const FileVerdict &file : run.files) {
        if (file.cut)
            warnings.push_back({scheme, key, "\"" + file.name + "...\" in \"" + run.folder
                                    + "\" is longer than 63 characters: the job sees it cut and cannot delete it",
                                true});
    }
}

} // namespace

DryRun dryRunScheme(const Scheme &scheme, const std::filesystem::path &handsetRoot,
                    std::vector<CheckWarning> &warnings)
{
    const HandsetFolder handset(handsetRoot);
    DryRun run;
    run.handset = handsetRoot.string();
    run.scheme = scheme.name;

    run.system = searchFolder(handset, scheme.sysFPath);
    for (FileVerdict &file : run.system.files)
        judge(file, scheme);
    // Every failed search fails the system-file pass, an empty folder's too.
    if (run.system.noFile)
        run.system.problem = "the folder holds no file";
    run.systemPassOk = run.system.problem.empty();
    warnSearch(run.system, scheme.name, "SysFPath", "the system-file pass fails", warnings);

    run.customPassRuns = run.systemPassOk && scheme.delCustomF;
    if (!scheme.delCustomF)
        return run;
    for (int i = 0; i < listLength(scheme.customFPath); ++i) {
        FolderRun folder = searchFolder(handset, scheme.customFPath[static_cast<size_t>(i)]);
        for (FileVerdict &file : folder.files) {
            file.action = FileVerdict::Delete;
            file.times = 1;
        }
        warnSearch(folder, scheme.name, "CustomFPath", "the custom pass fails there", warnings);
        run.custom.push_back(std::move(folder));
    }
    return run;
}
