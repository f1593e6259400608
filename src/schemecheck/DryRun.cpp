/*
 * Simulates the format job's system-file pass and custom pass against a HandsetFolder model, and
 * records for each folder and file what the job would select, spare, delete or leave. It then
 * turns the result into warnings. dryRunScheme runs the steps in a fixed order: build the model,
 * take the connect problem, run the system pass, run the custom pass, then warn. The custom pass
 * reads systemPassOk, which only the system pass sets, and the warnings read fields that both
 * passes fill. Each pass lists a folder with a first search and judges every listed name. Only
 * when the connect and the search succeed does it delete through the model and then ask the model
 * which files stay.
 */
#include "schemecheck/DryRun.h"

#include "job/Selection.h"
#include "schemecheck/HandsetFolder.h"

#include <algorithm>
#include <cstring>

namespace {

// The name buffer of a pass holds 64 bytes, so a longer name reaches the job cut.
constexpr size_t kNameBuffer = 64;
// Entries of the system-file pass's deletion table: a search that selects
// more leaves the rest for another round.
constexpr size_t kTableEntries = 512;

// Keeps the first kNameBuffer - 1 = 63 bytes, which leaves room for a terminator in the 64-byte
// buffer. A 70-byte name becomes its first 63 bytes, and a 10-byte name is returned unchanged.
std::string jobName(const std::string &handsetName)
{
    return handsetName.substr(0, kNameBuffer - 1);
}

// Returns the first remainSysF entry, in list order, that occurs anywhere in the name, or an empty
// string when none does. Only the first listLength entries are tried. The token only labels the
// report; the decision to spare comes from spareByRemain in judge.
std::string sparingToken(const char *name, const Scheme &scheme)
{
    for (int r = 0; r < listLength(scheme.remainSysF); ++r) {
        if (std::strstr(name, scheme.remainSysF[static_cast<size_t>(r)].c_str()))
            return scheme.remainSysF[static_cast<size_t>(r)];
    }
    return std::string();
}

// Gives a system-folder file its verdict. A name that no delete prefix takes keeps the action it
// was built with. A name that a remain token protects becomes Spare and records that token. Any
// other name becomes Delete, to be deleted once.
void judge(FileVerdict &file, const Scheme &scheme)
{
    // A remain token only matters for a name some delete prefix would take.
    if (firstPrefixIn(file.name.c_str(), scheme) < 0)
        return;
    if (spareByRemain(file.name.c_str(), scheme)) {
        file.action = FileVerdict::Spare;
        file.spareToken = sparingToken(file.name.c_str(), scheme);
        return;
    }
    file.action = FileVerdict::Delete;
    file.times = 1;
}

// The folder's files as its first search lists them.
std::optional<std::vector<std::string>> listFolder(HandsetFolder &handset, FolderRun &run)
{
    // A failed first search sets run.problem and adds no file. It also leaves noFile false,
    // because names is empty only when the search succeeds and lists nothing.
    auto names = handset.search(run.folder, run.problem);
    for (const std::string &name : names.value_or(std::vector<std::string>())) {
        FileVerdict file;
        // name is what the job sees after the 63-byte cut, and handsetName is the full name in the
        // folder. Deletes use name, while the stays check uses handsetName.
        file.name = jobName(name);
        file.handsetName = name;
        // A 63-byte name fits beside its terminator and is not cut; a name of 64 bytes or more is.
        file.cut = name.size() >= kNameBuffer;
        run.files.push_back(std::move(file));
    }
    run.noFile = names && names->empty();
    return names;
}

// Notes on a file that its delete fails, and why.
void noteFailure(FileVerdict &file, const std::string &failure)
{
    file.failedDelete = 1;
    // For a cut name, the reason is prefixed so the report explains that the delete went to the
    // truncated name, not to the file's full name.
    file.failure = file.cut ? "it is longer than 63 characters and the job asks for its first 63: " + failure
                            : failure;
}

// Looks each file up by its full handset name after the deletes. holds answers true for a folder
// the model never read, so files there count as staying.
void noteWhatStays(const HandsetFolder &handset, FolderRun &run)
{
    for (FileVerdict &file : run.files)
        file.stays = handset.holds(run.folder, file.handsetName);
}

// One search round: the deletion table as the job fills it, and whether the
// search selected more names than it holds.
std::vector<std::string> deletionTable(const std::vector<std::string> &names, const Scheme &scheme, bool &full)
{
    // Names are checked in search order. With 512 entries already in the table, the next selected
    // name sets full and is left for another round. Exactly 512 selected names leave full false,
    // so no further round runs.
    std::vector<std::string> table;
    full = false;
    for (const std::string &handsetName : names) {
        const std::string name = jobName(handsetName);
        if (!isSelected(name.c_str(), scheme))
            continue;
        if (table.size() == kTableEntries) {
            full = true;
            return table;
        }
        table.push_back(name);
    }
    return table;
}

// Deletes the table in order and stops at the first delete that fails, as
// the job does; returns why the pass fails there, empty when all went.
std::string deleteTable(HandsetFolder &handset, FolderRun &run, const std::vector<std::string> &table)
{
    // Stops at the first nonzero answer, so table entries after it are never tried. The failing
    // file is matched by job name, and when two handset names share the same first 63 bytes, the
    // first of them is marked.
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string failure = handset.deleteFile(table[i]);
        if (failure.empty())
            continue;
        const auto file = std::find_if(run.files.begin(), run.files.end(),
                                       [&](const FileVerdict &f) { return f.name == table[i]; });
        if (file != run.files.end())
            noteFailure(*file, failure);
        return "the delete of " + quotedText(table[i]) + " fails";
    }
    return std::string();
}

// The first search and the judging run before the connect check, so the report lists the folder's
// files even when the connect fails. In that case reached=false marks that no delete was made.
void runSystemPass(HandsetFolder &handset, const Scheme &scheme, DryRun &run)
{
    FolderRun &system = run.system;
    system.folder = scheme.sysFPath;
    auto names = listFolder(handset, system);
    for (FileVerdict &file : system.files)
        judge(file, scheme);
    // Every failed search fails the system-file pass, an empty folder's too.
    if (system.noFile)
        system.problem = "the folder holds no file";
    if (!run.connectProblem.empty()) {
        system.reached = false;
        return;
    }
    // A failed first search ends the pass before any round. Its problem is kept for the search
    // warning in warnDryRun.
    if (!system.problem.empty()) {
        run.systemFailure = "the search of " + quotedText(system.folder) + " fails";
        return;
    }
    // Job names from every earlier round's table, used to catch a name that comes back after its
    // delete.
    std::vector<std::string> deletedEarlier;
    // Each round after the first searches again, because the previous round's deletes changed the
    // folder. The loop ends on any failure, or after a round whose table was not full.
    for (int round = 1; run.systemFailure.empty(); ++round) {
        run.systemRounds = round;
        std::string problem;
        // Round 1 reuses the names from listFolder's search instead of searching twice.
        if (round > 1)
            names = handset.search(system.folder, problem);
        // An empty or failed search fails the pass in any round. The reason is the search's own
        // problem, or "no file" when the search succeeded with nothing.
        if (!names || names->empty()) {
            run.systemFailure = "search round " + std::to_string(round) + " of " + quotedText(system.folder)
                              + " fails (" + (problem.empty() ? "the folder holds no file" : problem) + ")";
            break;
        }
        // A library that answers 0 for a delete but keeps the file would
        // otherwise have the job search forever.
        const auto again = std::find_if(names->begin(), names->end(), [&](const std::string &name) {
            const std::string seen = jobName(name);
            return isSelected(seen.c_str(), scheme)
                && std::find(deletedEarlier.begin(), deletedEarlier.end(), seen) != deletedEarlier.end();
        });
        if (again != names->end()) {
            run.systemFailure = "search round " + std::to_string(round) + " selects " + quotedText(jobName(*again))
                              + " again, which an earlier round deleted";
            break;
        }
        bool full = false;
        const std::vector<std::string> table = deletionTable(*names, scheme, full);
        // A delete failure ends the loop through its condition, even when full asks for another
        // round.
        run.systemFailure = deleteTable(handset, system, table);
        deletedEarlier.insert(deletedEarlier.end(), table.begin(), table.end());
        if (!full)
            break;
    }
    noteWhatStays(handset, system);
    run.systemPassOk = run.systemFailure.empty();
}

// customPassRuns needs a connect, a successful system pass and DelCustomF. When DelCustomF is set
// but the pass does not run, the folders are still listed with reached=false, so the report shows
// what would go.
void runCustomPass(HandsetFolder &handset, const Scheme &scheme, DryRun &run)
{
    run.customPassRuns = run.connectProblem.empty() && run.systemPassOk && scheme.delCustomF;
    if (!scheme.delCustomF)
        return;
    bool going = run.customPassRuns;
    int failedDeletes = 0;
    // Folders are taken in CustomFPath order, and only the first listLength paths are used.
    for (int i = 0; i < listLength(scheme.customFPath); ++i) {
        FolderRun folder;
        folder.folder = scheme.customFPath[static_cast<size_t>(i)];
        folder.reached = going;
        const auto names = listFolder(handset, folder);
        for (FileVerdict &file : folder.files) {
            // No prefix or remain token applies here: every listed custom file is a Delete.
            file.action = FileVerdict::Delete;
            file.times = 1;
        }
        // The first failing search sets customFailure and stops deletes in all later folders,
        // which are still listed but marked unreached.
        if (going && !names) {
            run.customFailure = "the search of " + quotedText(folder.folder) + " fails";
            going = false;
        } else if (going) {
            // Every file is tried; the pass fails at its end if any stayed.
            for (FileVerdict &file : folder.files) {
                // Deletes go by the 63-byte job name, and a failure does not stop the loop over
                // the folder.
                const std::string failure = handset.deleteFile(file.name);
                if (!failure.empty()) {
                    noteFailure(file, failure);
                    ++failedDeletes;
                }
            }
            noteWhatStays(handset, folder);
            // The drill's failed close only counts for a folder that listed files. It ends the
            // pass after that folder's deletes have been made.
            if (!folder.files.empty() && handset.drill().failFindClose) {
                run.customFailure = "the close of the search of " + quotedText(folder.folder)
                                  + " fails (the handset's drill fail_find_close=1)";
                going = false;
            }
        }
        run.custom.push_back(std::move(folder));
    }
    // A search or close failure takes priority. The delete count becomes the reason only when
    // nothing stopped the pass, so two failed deletes give "2 file(s) could not be deleted".
    if (run.customFailure.empty() && failedDeletes > 0)
        run.customFailure = std::to_string(failedDeletes) + " file(s) could not be deleted";
    run.customPassOk = run.customPassRuns && run.customFailure.empty();
}

// Counts files with a Delete verdict that are still there: those whose delete failed and those the
// pass never reached.
int selectedStaying(const FolderRun &run)
{
    return static_cast<int>(std::count_if(run.files.begin(), run.files.end(), [](const FileVerdict &f) {
        return f.action == FileVerdict::Delete && f.stays;
    }));
}

// Adds one scheme's warnings to the shared vector and counts how many it added, so warnDryRun can
// tell whether anything was said at all.
class DryRunWarnings
{
public:
    DryRunWarnings(const Scheme &scheme, std::vector<CheckWarning> &warnings)
        : m_scheme(scheme), m_warnings(warnings)
    {
    }

    void warn(const std::string &key, const std::string &reason)
    {
        // The section is the scheme name, and true marks the warning as a scheme warning, which
        // ReportJson reads as isScheme.
        m_warnings.push_back({m_scheme.name, key, reason, true});
        ++m_count;
    }
    int count() const { return m_count; }

    void search(const FolderRun &run, const std::string &key, const std::string &outcome)
    {
        // Warns only on a failed search; a folder that merely holds no file gives no warning here.
        if (!run.problem.empty())
            warn(key, "on this handset the search of " + quotedText(run.folder) + " fails (" + run.problem
                          + "): " + outcome);
    }

    void systemFiles(const DryRun &dry)
    {
        const FolderRun &run = dry.system;
        // Each file gives at most one warning, checked in this order: a failed delete, then an
        // unselected file that is gone, then a cut name whose full form a prefix would select.
        for (const FileVerdict &file : run.files) {
            const std::string where = quotedText(file.name) + " in " + quotedText(run.folder);
            if (!file.failure.empty()) {
                warn("SysFPath", where + ": its delete fails (" + file.failure + "); the system-file pass stops there "
                                 "and fails, and " + std::to_string(selectedStaying(run)) + " selected file(s) stay");
            } else if (file.action != FileVerdict::Delete && !file.stays) {
                warn("SysFPath", where + " is not selected, yet a delete of a name that differs from it only in "
                                         "letter case takes it: the library matches names without regard to case");
            } else if (file.cut && file.action != FileVerdict::Delete
                       && isSelected(file.handsetName.c_str(), m_scheme)) {
                // Here the full name is selected but the 63-byte cut is not, so the job leaves a
                // file that the scheme meant to delete.
                warn("SysFPath", quotedText(file.handsetName) + " in " + quotedText(run.folder)
                                     + " is longer than 63 characters: the job sees only its first 63, "
                                       "where no delete prefix selects it");
            }
        }
    }

    // Only failed deletes are reported, because the custom pass keeps deleting past them.
    void customFiles(const FolderRun &run)
    {
        for (const FileVerdict &file : run.files) {
            if (!file.failure.empty())
                warn("CustomFPath", quotedText(file.name) + " in " + quotedText(run.folder) + ": its delete fails ("
                                        + file.failure + "), so it stays; the custom pass goes on, then fails");
        }
    }

private:
    const Scheme &m_scheme;
    std::vector<CheckWarning> &m_warnings;
    int m_count = 0;
};

void warnDryRun(const DryRun &run, const HandsetFolder &handset, const Scheme &scheme,
                std::vector<CheckWarning> &warnings)
{
    DryRunWarnings warn(scheme, warnings);
    if (!run.connectProblem.empty())
        warn.warn("", "on this handset the connect fails (" + run.connectProblem
                          + "): the job ends \"Operation Fail\" before either pass");
    warn.search(run.system, "SysFPath", "the system-file pass fails");
    warn.systemFiles(run);
    // Only a failure of a later round, or a repeated selection, starts with "search round". A
    // first-search failure is already warned by search() and a delete failure by systemFiles, so
    // this check avoids saying the same thing twice.
    if (run.systemFailure.rfind("search round", 0) == 0)
        warn.warn("SysFPath", run.systemFailure + ": the system-file pass fails");
    for (const FolderRun &folder : run.custom) {
        // reached chooses between what the pass does there and what it would do if it got that
        // far.
        warn.search(folder, "CustomFPath", folder.reached ? "the custom pass fails there and cleans no folder after it"
                                                          : "the custom pass would fail there");
        warn.customFiles(folder);
    }
    // Needs the pass to run and at least one folder with files, the same condition runCustomPass
    // uses to fail on the close.
    if (run.customPassRuns && handset.drill().failFindClose
        && std::any_of(run.custom.begin(), run.custom.end(), [](const FolderRun &f) { return !f.files.empty(); }))
        warn.warn("", "on this handset every close of a search fails (fail_find_close=1): the custom pass "
                      "fails after the first folder holding files");
    // Whatever else happens, a failing job never leaves the checker clean.
    if (!run.jobOk() && warn.count() == 0)
        warn.warn("", "on this handset the job ends \"Operation Fail\"");
}

} // namespace

// The model is local to this call, so the system pass's deletes are visible to the custom pass and
// are discarded when the call returns.
DryRun dryRunScheme(const Scheme &scheme, const std::filesystem::path &handsetRoot,
                    std::vector<CheckWarning> &warnings)
{
    HandsetFolder handset(handsetRoot);
    DryRun run;
    run.handset = handsetRoot.string();
    run.scheme = scheme.name;
    run.connectProblem = handset.connectProblem();
    runSystemPass(handset, scheme, run);
    runCustomPass(handset, scheme, run);
    warnDryRun(run, handset, scheme, warnings);
    return run;
}
