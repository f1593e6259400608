/*
 * Runs one format job per case through the JobHarness fakes and checks what reaches the display,
 * the device and the pacer. A failed or stopped connect ends in "Operation Fail", while a good run
 * goes through the system pass and then the custom pass, the second only when delCustomF is set.
 * runJob uses the shared fixture; cases that need their own pieces build a JobRun and a TThreadFmt
 * themselves and end with waitDestroyed.
 */
#include "JobHarness.h"

#include "job/TThreadFmt.h"

#include <chrono>
#include <future>

using Lines = std::vector<std::string>;

class RunFormatTest : public JobHarness
{
};

TEST_F(RunFormatTest, aFailedConnectShowsOperationFailAndNeverDisconnects)
{
    // A connect result of 4 fails the job before any search, so SYS_a is still in /sys at the end.
    device.connectResult = 4;
    scheme.delSysFPrefix[0] = "SYS";
    device.folders["/sys"] = {"SYS_a"};

    runJob();

    EXPECT_EQ(display.log(), (Lines{"Waitting Enter Meta [uart 3]:", "Operation Fail"}));
    EXPECT_EQ(display.verdict(), "FAIL");
    EXPECT_EQ(display.verdictSign(), -1);
    // The gauge still ends full on the failure path.
    EXPECT_EQ(display.gauge(), 100);
    EXPECT_EQ(display.captions(), (Lines{"Disconnect", "Start"}));
    // Only the connect reaches the device: no disconnect follows a failed connect.
    EXPECT_EQ(device.calls(), (Lines{"DevConnectMeta(7)"}));
    EXPECT_EQ(device.folders["/sys"], (Lines{"SYS_a"}));
}

TEST_F(RunFormatTest, theStopValueGivesUpAPendingConnect)
{
    // Writing DEV_STOP_VALUE into the row's stop flag and calling TThreadFmt::abandonAll are two
    // ways of stopping a job blocked in its connect, and both must end the same way.
    const std::vector<std::pair<const char *, std::function<void()>>> stoppers{
        {"Start pressed again", [this] { rows[0].stopFlag.store(DEV_STOP_VALUE); }},
        {"program ends", [] { TThreadFmt::abandonAll(); }},
    };
    for (const auto &[how, stop] : stoppers) {
        SCOPED_TRACE(how);
        // A fresh JobRun per case, so the first case's display and device don't carry into the
        // second; rows[0] is pointed at this run's display.
        JobRun run;
        rows[0].station = &run.display;
        std::promise<void> entered;
        run.device.onConnect = [&entered](int32_t *flag) { return connectUntilStopped(flag, entered); };
        TThreadFmt *job = new TThreadFmt(0, JobEnvironment{&run.device.api(), rows, &run.scheme, &run.pacer});
        job->start();
        // Waits until the fake connect has been entered, so the stop lands while the job is
        // blocked and not before it started; the 10-second limit keeps a hung job from hanging the
        // test.
        ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        stop();
        ASSERT_TRUE(waitDestroyed(job));

        EXPECT_EQ(run.display.log(), (Lines{"Waitting Enter Meta [uart 3]:", "Operation Fail"}));
        EXPECT_EQ(run.display.verdict(), "FAIL");
        EXPECT_EQ(run.display.gauge(), 100);
        EXPECT_EQ(run.display.captions().back(), "Start");
        EXPECT_EQ(run.device.calls(), (Lines{"DevConnectMeta(7)"}));
    }
}

TEST_F(RunFormatTest, theConnectRequestCarriesThePortTheJobAndAClearedStopFlag)
{
    fixture = 1;
    rows[1].comPort = 12;
    rows[1].deviceHandle = 42;
    // Preset to the stop value; the job has to clear it before connecting, which shows as
    // stopAtConnect reading 0.
    rows[1].stopFlag.store(DEV_STOP_VALUE); // left over from the last job
    int32_t stopAtConnect = -1;
    device.onConnect = [&](int32_t *flag) {
        stopAtConnect = *flag;
        return 0;
    };

    TThreadFmt *job = startJob();
    // Taken before waitDestroyed; afterwards it is only compared, never dereferenced.
    const void *jobAddress = job;
    ASSERT_TRUE(waitDestroyed(job));

    const ConnectRequest &r = device.lastRequest;
    // The request's 18 words; the first is the row's COM port, 12 here.
    const std::vector<int32_t> words(r.words, r.words + 18);
    EXPECT_EQ(words, (std::vector<int32_t>{12, 255, 0, 6, 7, 8, 9, 255, 255, 255, 255, 255, 255, 255, 1,
                                           40000, 15000, 0}));
    EXPECT_EQ(r.job, jobAddress);
    EXPECT_EQ(device.lastStopFlag, rows[1].stopFlagAddress());
    EXPECT_EQ(stopAtConnect, 0);
    // DevConnectMeta gets the row's deviceHandle (42), not the fixture number.
    EXPECT_EQ(device.calls().front(), "DevConnectMeta(42)");
    EXPECT_EQ(display.log().front(), "Waitting Enter Meta [uart 12]:");
}

TEST_F(RunFormatTest, aWholeJobWithBothPassesReportsEveryStepInOrder)
{
    scheme.delSysFPrefix[0] = "SYS";
    scheme.customFPath[0] = "/c1";
    scheme.customFPath[1] = "/c2";
    scheme.delCustomF = true;
    device.folders["/sys"] = {"SYS_a", "keep.txt", "SYS_b"};
    device.folders["/c1"] = {"u1", "u2", "u3", "u4", "u5"};
    device.folders["/c2"] = {"v1", "v2", "v3", "v4", "v5", "v6", "v7"};

    runJob();

    EXPECT_EQ(display.log(), (Lines{"Waitting Enter Meta [uart 3]:", "Enter Meta OK", "--->Find File...",
                                    "find file ok", "--->Delete File...", "--->delete file ok",
                                    "Format SystemFile OK", "Start Format Custom File...",
                                    "--->Delete File[/c1]", "--->Delete File[/c2]", "Format CustomFile OK",
                                    "Finish Format FAT"}));
    // Nine steps of 2 for the twelve custom entries, and no more.
    EXPECT_EQ(display.gaugeHistory(), (std::vector<int>{0, 0, 5, 10, 20, 21, 22, 90, 10, 12, 14, 16, 18, 20,
                                                        22, 24, 26, 28, 90, 100}));
    EXPECT_EQ(display.captions(), (Lines{"Disconnect", "Working", "Start"}));
    EXPECT_EQ(display.verdict(), "OK");
    EXPECT_EQ(display.verdictSign(), 1);
    const Lines calls = display.calls();
    // The reset and the empty gauge come first, which is why the history begins 0, 0.
    EXPECT_EQ(Lines(calls.begin(), calls.begin() + 2), (Lines{"ResetDisplay", "SetGauge(0)"}));
    // The verdict shows before the closing log line, and the gauge is filled with 999 before the
    // caption goes back to Start.
    EXPECT_EQ(Lines(calls.end() - 4, calls.end()),
              (Lines{"ShowVerdict(OK,1)", "AddLog(Finish Format FAT)", "SetGauge(999)", "Caption(Start)"}));
    // One 200 pause for the single system round and one 50 per system delete (SYS_a, SYS_b); the
    // custom deletes add none.
    EXPECT_EQ(pacer.pauses(), (std::vector<int>{200, 50, 50}));
    EXPECT_EQ(device.count("DevDisconnect"), 1);
    EXPECT_EQ(device.calls().back(), "DevDisconnect(7)");
    // Every search the job opened was closed.
    EXPECT_EQ(device.openSearches(), 0);
    EXPECT_EQ(device.folders["/sys"], (Lines{"keep.txt"}));
    EXPECT_TRUE(device.folders["/c1"].empty());
    EXPECT_TRUE(device.folders["/c2"].empty());
}

TEST_F(RunFormatTest, withoutTheCustomFlagNothingSelectedStillEndsOk)
{
    scheme.customFPath[0] = "/c1";
    device.folders["/sys"] = {"keep.txt"};
    device.folders["/c1"] = {"u1"};

    runJob();

    EXPECT_EQ(display.log(), (Lines{"Waitting Enter Meta [uart 3]:", "Enter Meta OK", "--->Find File...",
                                    "find file ok", "Format SystemFile OK", "Finish Format FAT"}));
    // No delete ran, so nothing between 20 and 90.
    EXPECT_EQ(display.gaugeHistory(), (std::vector<int>{0, 0, 5, 10, 20, 90, 100}));
    // Only the round's pause: nothing selected means no delete pauses.
    EXPECT_EQ(pacer.pauses(), (std::vector<int>{200}));
    // With nothing selected, the search is still walked to its end and closed before the
    // disconnect.
    EXPECT_EQ(device.calls(), (Lines{"DevConnectMeta(7)", "DevFindFirst(7,/sys,*.*,1)", "DevFindGetName(100,64)",
                                     "DevFindNext(100)", "DevFindClose(100)", "DevDisconnect(7)"}));
    // The custom path is set but delCustomF is not, so the folder is untouched.
    EXPECT_EQ(device.folders["/c1"], (Lines{"u1"}));
}
