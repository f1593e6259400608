/*
 * Runs whole format jobs against the scripted library and checks the custom-file pass through the
 * station log, the device's deletes and calls, the gauge history and the recorded pauses. Each
 * case first passes through a system pass that deletes nothing.
 */
#include "JobHarness.h"

#include <algorithm>

using Lines = std::vector<std::string>;

class CustomPassTest : public JobHarness
{
protected:
    CustomPassTest()
    {
        scheme.delCustomF = true;
        // The system path holds one file the scheme does not select, so the system pass searches
        // once, pauses 200 ms and deletes nothing before the custom pass starts.
        device.folders["/sys"] = {"keep.txt"};
    }

    // The log lines after the custom pass's opening line; an empty list when that line never
    // appeared.
    Lines customLog() const
    {
        const Lines log = display.log();
        const auto from = std::find(log.begin(), log.end(), "Start Format Custom File...");
        return Lines(from == log.end() ? log.end() : from + 1, log.end());
    }
};

TEST_F(CustomPassTest, anEmptyFolderIsSkippedButStillLogged)
{
    // /c1 has no folder on the device, so its search finds no file, yet its line is still logged.
    scheme.customFPath = {"/c1", "/c2", "/c3"};
    device.folders["/c2"] = {"u1", "u2"};
    device.folders["/c3"] = {"v1"};

    runJob();

    EXPECT_EQ(customLog(), (Lines{"--->Delete File[/c1]", "--->Delete File[/c2]", "--->Delete File[/c3]",
                                  "Format CustomFile OK", "Finish Format FAT"}));
    EXPECT_EQ(device.deleted(), (Lines{"u1", "u2", "v1"}));
    EXPECT_EQ(device.count("DevFindClose"), 3); // the system search and two custom ones
    EXPECT_EQ(display.verdict(), "OK");
    // Only the system search's pause: the custom pass never pauses.
    EXPECT_EQ(pacer.pauses(), (std::vector<int>{200}));
}

TEST_F(CustomPassTest, aFileThatWontGoIsNamedAndFailsThePassOnceTheRestIsCleared)
{
    scheme.customFPath = {"/c1", "/c2", "/c3"};
    // The name's bytes as the library gives them: the log carries them as they are.
    const std::string stuck = "photo\xE9.jpg";
    device.folders["/c1"] = {"u1", stuck, "u3"};
    device.folders["/c3"] = {"v1", "v2"};
    // Deletes are counted from 1 across the run: the second delete (stuck) and the fourth (v1)
    // fail.
    device.deleteResultAt[2] = 6;
    device.deleteResultAt[4] = 5;

    runJob();

    EXPECT_EQ(customLog(), (Lines{"--->Delete File[/c1]", "--->delete file fail[" + stuck + "]",
                                  "--->Delete File[/c2]", "--->Delete File[/c3]", "--->delete file fail[v1]",
                                  "Operation Fail"}));
    // A failed delete doesn't stop the walk, so all five names reach the device.
    EXPECT_EQ(device.deleted(), (Lines{"u1", stuck, "u3", "v1", "v2"}));
    EXPECT_EQ(device.folders["/c1"], (Lines{stuck}));
    EXPECT_EQ(device.folders["/c3"], (Lines{"v1"}));
    // Five entries step the gauge by 2 each, from 10 to 20; the final 999 shows as the display's
    // maximum, 100.
    EXPECT_EQ(display.verdict(), "FAIL");
    // Every entry still has its gauge step.
    EXPECT_EQ(display.gaugeHistory(), (std::vector<int>{0, 0, 5, 10, 20, 90, 10, 12, 14, 16, 18, 20, 100}));
    EXPECT_EQ(device.count("DevFindClose"), 3);
    // Exactly one disconnect, and it is the last library call, though the pass failed.
    EXPECT_EQ(device.count("DevDisconnect"), 1);
    EXPECT_EQ(device.calls().back(), "DevDisconnect(7)");
}

TEST_F(CustomPassTest, aFailingCloseAfterAFailedDeleteKeepsTheStayedFileInTheLog)
{
    scheme.customFPath = {"/c1", "/c2"};
    device.folders["/c1"] = {"u1", "u2"};
    device.folders["/c2"] = {"v1"};
    // The first delete (u1) fails, and the second close, /c1's after the system search's, fails,
    // so /c2 is never searched.
    device.deleteResultAt[1] = 6;
    device.closeResultAt[2] = 4;

    runJob();

    // The stayed file is logged during the walk, before the close fails.
    EXPECT_EQ(customLog(), (Lines{"--->Delete File[/c1]", "--->delete file fail[u1]", "Operation Fail"}));
    EXPECT_EQ(device.folders["/c1"], (Lines{"u1"}));
    EXPECT_EQ(device.folders["/c2"], (Lines{"v1"}));
    EXPECT_EQ(display.verdict(), "FAIL");
}

TEST_F(CustomPassTest, aFolderThatCannotBeSearchedOrClosedFailsThePass)
{
    struct FailureCase
    {
        const char *behaviour;
        int32_t findFirst; // scripted on /c1, -1 for none
        int32_t close;     // result of closing /c1's search, 0 for success
        Lines deleted;
    };
    const std::vector<FailureCase> cases{
        {"a search result other than 0 and 18", 5, 0, {}},
        {"a failing close", -1, 4, {"u1"}},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.behaviour);
        // A fresh run per case, so one case's scripted results never reach the next.
        JobRun run;
        run.scheme.delCustomF = true;
        run.scheme.customFPath = {"/c1", "/c2"};
        run.device.folders["/sys"] = {"keep.txt"};
        run.device.folders["/c1"] = {"u1"};
        run.device.folders["/c2"] = {"v1"};
        if (c.findFirst >= 0)
            run.device.findFirstResult["/c1"] = c.findFirst;
        // Close 2 is /c1's; 0 scripts a successful close.
        run.device.closeResultAt[2] = c.close;
        runJob(run);

        const Lines log = run.display.log();
        EXPECT_EQ(Lines(log.end() - 3, log.end()),
                  (Lines{"Start Format Custom File...", "--->Delete File[/c1]", "Operation Fail"}));
        EXPECT_EQ(run.display.verdict(), "FAIL");
        EXPECT_EQ(run.device.deleted(), c.deleted);
        EXPECT_EQ(run.device.folders["/c2"], (Lines{"v1"}));
        // The system search and /c1's: /c2 is never searched.
        EXPECT_EQ(run.device.count("DevFindFirst"), 2);
        EXPECT_EQ(run.device.count("DevDisconnect"), 1);
        EXPECT_EQ(run.device.calls().back(), "DevDisconnect(7)");
    }
}

TEST_F(CustomPassTest, anEmptyListEndsAtOnceWithSuccess)
{
    // customFPath stays empty, so the pass searches nothing and only logs its success.
    runJob();

    EXPECT_EQ(customLog(), (Lines{"Format CustomFile OK", "Finish Format FAT"}));
    EXPECT_EQ(device.count("DevFindFirst"), 1);
    // Reset, connect 5, meta 10, found 20, system done 90, then the custom pass's 10 and 90, and
    // the final 100.
    EXPECT_EQ(display.gaugeHistory(), (std::vector<int>{0, 0, 5, 10, 20, 90, 10, 90, 100}));
}
