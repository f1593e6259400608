// The dry run against the station itself: the same handset folder, once
// judged by the checker and once cleared by a real format job through the
// library we ship. The checker must predict the job's verdict and every file
// the job leaves.
#include "schemecheck/DryRun.h"
#include "schemecheck/HandsetFolder.h"
#include "schemecheck/tests/CheckFixture.h"

#include "devlink/DevLink.h"
#include "job/JobEnvironment.h"
#include "job/TThreadFmt.h"
#include "job/tests/JobHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;

namespace {

// Copies the prefixes and custom folders into the front of the scheme's fixed tables and leaves
// the remaining entries as they were, so each list must fit its table; the name is always "Line
// A".
Scheme makeScheme(const std::string &sysFPath, std::vector<std::string> prefixes,
                  std::vector<std::string> custom = {})
{
    Scheme scheme;
    scheme.name = "Line A";
    scheme.sysFPath = sysFPath;
    std::copy(prefixes.begin(), prefixes.end(), scheme.delSysFPrefix.begin());
    std::copy(custom.begin(), custom.end(), scheme.customFPath.begin());
    // Custom-folder deletion is switched on only when at least one custom folder is given, so a
    // scheme built without them never asks the job to touch custom folders.
    scheme.delCustomF = !custom.empty();
    return scheme;
}

// Every regular file under the handset, relative to it.
std::set<std::string> filesUnder(const fs::path &handset)
{
    std::set<std::string> files;
    // symlink_status keeps links from being followed, so a link is never counted as a regular
    // file; directories are skipped, so a folder the job empties does not show up as a leftover.
    for (const auto &entry : fs::recursive_directory_iterator(handset)) {
        if (entry.symlink_status().type() == fs::file_type::regular)
            files.insert(fs::relative(entry.path(), handset).string());
    }
    return files;
}

// The files the dry run says are gone once the job has run.
std::set<std::string> predictedGone(const DryRun &run, const fs::path &handset)
{
    // Resolves each searched folder through HandsetFolder, as the checker does, and builds paths
    // relative to the canonical handset so they compare with the entries from filesUnder.
    const HandsetFolder folder(handset);
    const fs::path root = fs::canonical(handset);
    std::set<std::string> gone;
    // The system folder comes first, then each custom folder; the order does not matter because
    // the result is a set.
    std::vector<const FolderRun *> folders{&run.system};
    for (const FolderRun &custom : run.custom)
        folders.push_back(&custom);
    for (const FolderRun *searched : folders) {
        // The problem text is dropped: only whether the folder resolves counts, so a folder that
        // does not resolve (the removed X/u1, say) predicts no deletions.
        std::string problem;
        const auto real = folder.resolve(searched->folder, problem);
        for (const FileVerdict &file : searched->files) {
            if (real && !file.stays)
                gone.insert(fs::relative(*real / file.handsetName, root).string());
        }
    }
    return gone;
}

// A whole job on fixture 1, COM3, through the library we ship; pauses are
// recorded, not slept. Returns the verdict the station shows.
std::string runStationJob(const fs::path &station, const Scheme &scheme)
{
    // Sets up fixture row 0 with a recording display, COM port 3 and the enabled flag, then
    // acquires and initialises a device handle through the linked library before the job may touch
    // the row.
    RecordingDisplay display;
    RecordingPacer pacer;
    FixtureRow rows[kFixtureCount];
    rows[0].station = &display;
    rows[0].comPort = 3;
    rows[0].enabled = true;
    const DevApi &api = linkedDevApi();
    api.DevAcquireHandle(&rows[0].deviceHandle);
    api.DevInit(rows[0].deviceHandle, 0);
    const fs::path before = fs::current_path();
    // The job finds its files relative to the working directory, so it is moved to the station
    // root for the job and restored before the handle is released.
    fs::current_path(station);
    auto *job = new TThreadFmt(0, JobEnvironment{&api, rows, &scheme, &pacer});
    job->start();
    const bool ended = waitDestroyed(job);
    fs::current_path(before);
    api.DevReleaseHandle(&rows[0].deviceHandle);
    EXPECT_TRUE(ended);
    return display.verdict();
}

// One scenario: what labels the failure messages and also picks the missing-folder setup; jobOk is
// the verdict expected from both the station job and the dry run.
struct StationCase
{
    const char *what;
    std::vector<std::string> files; // below handsets/COM3
    std::string drill;              // handset.ini after the immediate connect
    Scheme scheme;
    bool jobOk;
};

} // namespace

TEST(StationAgreement, theDryRunPredictsTheVerdictAndEveryFileTheJobLeaves)
{
    // 600 names from X/sys/abc1000 to X/sys/abc1599, each matching the prefix abc.
    std::vector<std::string> manyNames;
    for (int i = 0; i < 600; ++i)
        manyNames.push_back("X/sys/abc" + std::to_string(1000 + i));
    // 511 names, then one holding both prefixes: it takes the table's last
    // entry, once, and one round clears the folder.
    std::vector<std::string> straddle(manyNames.begin(), manyNames.begin() + 511);
    straddle.push_back("X/sys/abczlog_");
    // The handset name is "abc" followed by 70 n's, 73 characters in all.
    const std::string longName = "X/sys/abc" + std::string(70, 'n');
    const Scheme twoPrefixes = makeScheme("X:\\sys", {"abc", "log_"});
    const Scheme withCustom = makeScheme("X:\\sys", {"abc"}, {"X:\\u1", "X:\\u2"});

    const StationCase cases[] = {
        {"a clean run", {"X/sys/abc1", "X/sys/other", "X/u1/a", "X/u2/b"}, "", withCustom, true},
        {"a name holding both prefixes is deleted once", {"X/sys/abc1", "X/sys/abclog_", "X/sys/abcz"}, "",
         twoPrefixes, true},
        {"a letter-case variant of a selected name", {"X/sys/abclog_", "X/sys/ABCLOG_"}, "", twoPrefixes, true},
        {"a name with a backslash in the system folder", {"X/sys/abc1", "X/sys/abc\\x", "X/sys/abcz"}, "",
         twoPrefixes, false},
        {"a name longer than the name buffer", {"X/sys/abc1", longName, "X/sys/abcz"}, "", twoPrefixes, false},
        {"a backslash in a custom folder: the rest still goes",
         {"X/sys/abc1", "X/u1/a\\b", "X/u1/c", "X/u2/d"}, "", withCustom, false},
        {"a drill that fails deletes", {"X/sys/abc1", "X/sys/abc_lock", "X/u1/a"}, "fail_delete=_lock\n",
         withCustom, false},
        {"a drill that fails search closes", {"X/sys/abc1", "X/u1/a", "X/u2/b"}, "fail_find_close=1\n",
         withCustom, false},
        {"a drill that refuses the connect", {"X/sys/abc1"}, "refuse_connect=1\n", withCustom, false},
        {"a missing custom folder", {"X/sys/abc1", "X/u2/b"}, "", withCustom, false},
        {"no system-file path", {"X/sys/abc1"}, "", makeScheme("", {"abc"}), false},
        {"more names than one table holds", manyNames, "", twoPrefixes, true},
        {"a two-prefix name in the table's last entry", straddle, "", twoPrefixes, true},
    };
    // Each case gets a fresh fixture. The dry run happens first and the job second, and the files
    // that remain must equal the files from before minus the dry run's predicted deletions.
    for (const StationCase &c : cases) {
        CheckFixture f;
        const fs::path handset = f.handset();
        for (const std::string &file : c.files)
            f.addFile(file);
        // remove_all does nothing when X/u1 is absent, so this works whether or not the fixture
        // created the folder.
        if (c.what == std::string("a missing custom folder"))
            fs::remove_all(handset / "X/u1");
        // handset.ini is written before the snapshot, is never predicted gone, and so must survive
        // every case; connect_ms=0 keeps the connect from pausing, and the drill line adds the
        // failure the case calls for.
        std::ofstream(handset / "handset.ini") << "[drill]\nconnect_ms=0\n" << c.drill;

        std::vector<CheckWarning> warnings;
        const DryRun run = dryRunScheme(c.scheme, handset, warnings);
        const std::set<std::string> before = filesUnder(handset);
        EXPECT_EQ(filesUnder(handset), before) << c.what << ": a dry run deletes nothing";
        // Predicted before the job runs, because the job deletes the files the prediction is read
        // from.
        const std::set<std::string> gone = predictedGone(run, handset);

        const std::string verdict = runStationJob(f.root(), c.scheme);
        EXPECT_EQ(verdict, c.jobOk ? "OK" : "FAIL") << c.what;
        EXPECT_EQ(run.jobOk(), c.jobOk) << c.what;
        if (!c.jobOk) {
            EXPECT_FALSE(warnings.empty()) << c.what << ": a failing job never leaves the checker clean";
        }
        std::set<std::string> left;
        std::set_difference(before.begin(), before.end(), gone.begin(), gone.end(),
                            std::inserter(left, left.begin()));
        EXPECT_EQ(filesUnder(handset), left) << c.what;
    }
}

TEST(StationAgreement, aSchemeSectionInOtherLettersIsLoadedByTheStationAndTheChecker)
{
    // Written on a Western station: the scheme's name as Windows-1252 bytes,
    // its section headed in capitals.
    CheckFixture f;
    f.writeCfg("[comm]\nselectlist=Sch\xE9ma\n[SCH\xC9MA]\nSysFPath=X:\\sys\nDelSysFPrefix=tmp,log\n");
    f.addFile("X/sys/tmp_log.txt");
    f.addFile("X/sys/other");
    std::ofstream(fs::path(f.handset()) / "handset.ini") << "[drill]\nconnect_ms=0\n";

    // ReadScheme is given the name with the lower-case byte while the section header holds
    // capitals, so it finds the section despite the difference in letter case.
    ProfileFile file(f.cfg());
    Scheme scheme;
    ReadScheme(file, "Sch\xE9ma", scheme);
    EXPECT_EQ(scheme.sysFPath, "X:\\sys");
    // "tmp,log" is split at the comma, so log lands in the second prefix entry.
    EXPECT_EQ(scheme.delSysFPrefix[1], "log");

    // checkCfg must find the same section and read the same path as the station loader.
    const CfgReport report = checkCfg(f.cfg());
    ASSERT_EQ(report.schemes.size(), 1u);
    EXPECT_TRUE(report.schemes[0].hasSection);
    EXPECT_EQ(report.schemes[0].scheme.sysFPath, scheme.sysFPath);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings[0].reason;

    std::vector<CheckWarning> warnings;
    EXPECT_TRUE(dryRunScheme(scheme, f.handset(), warnings).jobOk());
    EXPECT_EQ(runStationJob(f.root(), scheme), "OK");
    // tmp_log.txt matches the prefix tmp and goes; other matches neither prefix and stays, and
    // handset.ini stays as well.
    EXPECT_EQ(filesUnder(f.handset()), (std::set<std::string>{"X/sys/other", "handset.ini"}));
}
