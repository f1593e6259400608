/*
 * Checks the format job's system pass: which /sys names it selects by prefix and remain token, how
 * a failed search or delete fails the job and skips the custom pass, and how more selected names
 * than one round holds are deleted over several rounds of search. Each table case runs in its own
 * JobRun, so nothing carries over between cases. The helpers fill the scheme's fixed slots, count
 * log lines and build large system folders.
 */
#include "JobHarness.h"


#include <algorithm>
#include <cstdio>

using Lines = std::vector<std::string>;

namespace {

// One selection case: prefixes and remain tokens go into the scheme's slots, files is the /sys
// folder, and behaviour names the case in the trace.
struct SelectionCase
{
    const char *behaviour;
    Lines prefixes;
    Lines remains;
    Lines files;
    Lines deleted; // in the order DevDeleteFile gets them
};

void fill(std::array<std::string, Scheme::kFragmentSlots> &list, const Lines &values)
{
    // Fills the first slots and leaves the rest as they were, empty in a fresh JobRun; values must
    // fit in kFragmentSlots, as std::copy does not check.
    std::copy(values.begin(), values.end(), list.begin());
}

int occurrences(const Lines &lines, const std::string &line)
{
    // std::count gives a difference type; the cast lets it compare with plain int counts.
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// "keep.txt" and `count` names that the prefix "SYS" selects, SYS_0000 on.
Lines systemFolder(int count)
{
    Lines files{"keep.txt"};
    for (int i = 0; i < count; ++i) {
        char name[16];
        // "%04d" gives SYS_0000 through SYS_1029 for 1030 names, each sorted after keep.txt's slot
        // at the front.
        std::snprintf(name, sizeof name, "SYS_%04d", i);
        files.emplace_back(name);
    }
    return files;
}

} // namespace

class SystemPassTest : public JobHarness
{
};

TEST_F(SystemPassTest, selectsNamesByPrefixAndRemainToken)
{
    const std::vector<SelectionCase> cases{
        {"a prefix anywhere in the name selects it", {"log"}, {}, {"log1", "syslog.txt", "catalog", "lo_g"},
         {"log1", "syslog.txt", "catalog"}},
        {"a remain token spares a selected name", {"cfg"}, {"keep", "user"}, {"cfg_a", "cfg_keep", "usercfg"},
         {"cfg_a"}},
        {"prefixes are case-sensitive", {"LOG"}, {}, {"log1", "LOG2"}, {"LOG2"}},
        {"the prefix list ends at its first empty slot", {"a_", "", "b_"}, {}, {"a_1", "b_1"}, {"a_1"}},
        {"an empty prefix list selects nothing", {}, {"keep"}, {"a", "b"}, {}},
        // Once, by the first prefix: a second delete would find the file gone
        // and fail the job.
        {"a name with two prefixes is deleted once", {"tmp", "log"}, {}, {"tmp_log.txt", "y.log", "z.tmp"},
         {"tmp_log.txt", "y.log", "z.tmp"}},
        {"a remain token spares a two-prefix name", {"tmp", "log"}, {"keep"}, {"tmp_log_keep", "tmp_log"},
         {"tmp_log"}},
    };
    for (const SelectionCase &c : cases) {
        SCOPED_TRACE(c.behaviour);
        JobRun run;
        fill(run.scheme.delSysFPrefix, c.prefixes);
        fill(run.scheme.remainSysF, c.remains);
        run.device.folders["/sys"] = c.files;
        runJob(run);

        // Compared as sequences, so the order of the deletes counts as well as the set.
        EXPECT_EQ(run.device.deleted(), c.deleted);
        EXPECT_EQ(run.display.verdict(), "OK");
        // The ok line comes once for the round, and only when something was deleted.
        EXPECT_EQ(occurrences(run.display.log(), "--->delete file ok"), c.deleted.empty() ? 0 : 1);
        // One pause per round plus one per delete.
        EXPECT_EQ(run.pacer.pauses().size(), 1 + c.deleted.size());
    }
}

TEST_F(SystemPassTest, aFailingSearchOrDeleteFailsTheJobAndSkipsTheCustomPass)
{
    struct FailureCase
    {
        const char *behaviour;
        int32_t findFirst; // scripted DevFindFirst result on the system path, -1 for none
        int failingDelete; // number of the DevDeleteFile call that fails, 0 for none
        Lines files;
        Lines deleted;
        Lines passLog; // between "Enter Meta OK" and "Operation Fail"
        std::vector<int> pauses;
    };
    // Every case ends in FAIL; passLog holds only what is logged between entering and failing.
    const std::vector<FailureCase> cases{
        {"an empty system folder (18) fails", DEV_FIND_NO_FILE, 0, {}, {}, {"--->Find File..."}, {}},
        {"any other search result fails", 5, 0, {"SYS_a"}, {}, {"--->Find File..."}, {}},
        {"a delete failing mid-table abandons the rest", -1, 2, {"SYS_a", "SYS_b", "SYS_c"}, {"SYS_a", "SYS_b"},
         {"--->Find File...", "find file ok", "--->Delete File..."}, {200, 50}},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.behaviour);
        JobRun run;
        run.scheme.delSysFPrefix[0] = "SYS";
        run.scheme.delSysFPrefix[1] = ".bak";
        run.scheme.customFPath[0] = "/c1";
        run.scheme.delCustomF = true;
        run.device.folders["/sys"] = c.files;
        run.device.folders["/c1"] = {"u1"};
        // Without a scripted result, the fake's search runs over the folder's files.
        if (c.findFirst >= 0)
            run.device.findFirstResult["/sys"] = c.findFirst;
        // Delete number c.failingDelete answers 9; with 2, SYS_a and SYS_b are tried and SYS_c
        // never is.
        if (c.failingDelete)
            run.device.deleteResultAt[c.failingDelete] = 9;
        runJob(run);

        Lines expectedLog{"Waitting Enter Meta [uart 3]:", "Enter Meta OK"};
        expectedLog.insert(expectedLog.end(), c.passLog.begin(), c.passLog.end());
        expectedLog.push_back("Operation Fail");
        EXPECT_EQ(run.display.log(), expectedLog);
        EXPECT_EQ(run.display.verdict(), "FAIL");
        EXPECT_EQ(run.display.gauge(), 100);
        EXPECT_EQ(run.device.deleted(), c.deleted);
        EXPECT_EQ(run.pacer.pauses(), c.pauses);
        EXPECT_EQ(run.device.count("DevDisconnect"), 1);
        EXPECT_EQ(run.device.calls().back(), "DevDisconnect(7)");
        // A search that fails at DevFindFirst leaves nothing to close; one that was opened must be
        // closed even though a delete failed after it.
        EXPECT_EQ(run.device.count("DevFindClose"), c.findFirst >= 0 ? 0 : 1);
        // Untouched in every case: a failed system pass skips the custom pass.
        EXPECT_EQ(run.device.folders["/c1"], (Lines{"u1"}));
    }
}

TEST_F(SystemPassTest, aFailingCloseOfTheSystemSearchIsNotConsulted)
{
    scheme.delSysFPrefix[0] = "SYS";
    device.folders["/sys"] = {"SYS_a"};
    // The first DevFindClose answers 3, yet the verdict stays OK.
    device.closeResultAt[1] = 3;

    runJob();

    EXPECT_EQ(device.deleted(), (Lines{"SYS_a"}));
    EXPECT_EQ(display.verdict(), "OK");
}

TEST_F(SystemPassTest, moreSelectedNamesThanTheTableHoldsAreDeletedInRounds)
{
    scheme.delSysFPrefix[0] = "SYS";
    // Every name holds both prefixes and still takes a single entry.
    scheme.delSysFPrefix[1] = "_";
    // At 512 names a round, as the next test shows, 1030 names take rounds of 512, 512 and 6:
    // three searches, three 200 pauses, three ok lines.
    device.folders["/sys"] = systemFolder(1030);

    runJob();

    EXPECT_EQ(device.folders["/sys"], (Lines{"keep.txt"}));
    EXPECT_EQ(device.deleted().size(), 1030u);
    EXPECT_EQ(device.count("DevFindFirst"), 3);
    EXPECT_EQ(display.verdict(), "OK");
    const Lines log = display.log();
    EXPECT_EQ(occurrences(log, "--->Find File..."), 3);
    EXPECT_EQ(occurrences(log, "--->delete file ok"), 3);
    // A long table leaves the gauge at 90 before the job fills it.
    const std::vector<int> gauge = display.gaugeHistory();
    // The last entry is the final fill to 100, so it is left out.
    EXPECT_EQ(*std::max_element(gauge.begin(), gauge.end() - 1), 90);
    const std::vector<int> paused = pacer.pauses();
    EXPECT_EQ(std::count(paused.begin(), paused.end(), 200), 3);
    EXPECT_EQ(std::count(paused.begin(), paused.end(), 50), 1030);
}

TEST_F(SystemPassTest, aRoundThatMeetsAFileAnEarlierRoundDeletedFailsThePass)
{
    scheme.delSysFPrefix[0] = "SYS";
    scheme.customFPath[0] = "/c1";
    scheme.delCustomF = true;
    device.folders["/sys"] = systemFolder(1030);
    device.folders["/c1"] = {"u1"};
    // Every delete answers success and leaves its file.
    device.deletesTakeEffect = false;

    runJob();

    // The second round meets SYS_0000 again, which the first round already deleted; the pass fails
    // on it without another DevDeleteFile, so the deletes stay at the first round's 512.
    EXPECT_EQ(device.count("DevFindFirst"), 2);
    EXPECT_EQ(device.count("DevFindClose"), 2);
    EXPECT_EQ(device.deleted().size(), 512u);
    const Lines log = display.log();
    EXPECT_EQ(Lines(log.end() - 4, log.end()), (Lines{"--->delete file ok", "--->Find File...",
                                                      "--->delete file fail[SYS_0000]", "Operation Fail"}));
    EXPECT_EQ(display.verdict(), "FAIL");
    // The failure still disconnects once and skips the custom pass, leaving u1.
    EXPECT_EQ(device.count("DevDisconnect"), 1);
    EXPECT_EQ(device.folders["/c1"], (Lines{"u1"}));
}
