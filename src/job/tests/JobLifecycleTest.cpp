/*
 * Checks a job's life around its fixture. A fixture counts as running from the job's construction
 * until the job ends, a second job on it is refused, and waitAll returns only after every job has
 * finished. Other tests end a job with abandonAll from inside a hook, at a chosen library call or
 * pause. They then check that the job closes each search it opened, disconnects exactly once as
 * its last call, and reports a failure.
 */
#include "JobHarness.h"

#include "common/Exception.h"
#include "job/AbandonFlag.h"
#include "job/JobTracker.h"
#include "job/TThreadFmt.h"

#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

using Lines = std::vector<std::string>;

class JobLifecycleTest : public JobHarness
{
};

TEST_F(JobLifecycleTest, oneJobPerFixtureRunsUntilItsBodyEnds)
{
    device.folders["/sys"] = {"keep.txt"};
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The connect blocks until the test releases it, which holds the job in its running state
    // while the checks below run.
    device.onConnect = [&](int32_t *) {
        entered.set_value();
        released.wait();
        return 0;
    };
    EXPECT_FALSE(TThreadFmt::anyRunning());

    TThreadFmt *job = new TThreadFmt(1, environment());
    EXPECT_TRUE(TThreadFmt::isRunning(1)); // before start: a second press must already be refused
    job->start();
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(TThreadFmt::isRunning(1));
    EXPECT_FALSE(TThreadFmt::isRunning(0));
    EXPECT_TRUE(TThreadFmt::anyRunning());
    // A temporary job on fixture 1 throws, because the first job still holds that fixture.
    EXPECT_THROW(TThreadFmt(1, environment()), Exception);

    QSignalSpy allFinished(&JobTracker::instance(), &JobTracker::allFinished);
    // The release is posted to the event loop, so it can fire only while waitAll runs that loop;
    // until then the connect hook stays blocked.
    QTimer::singleShot(0, [&release] { release.set_value(); });
    TThreadFmt::waitAll();

    EXPECT_FALSE(TThreadFmt::isRunning(1));
    EXPECT_FALSE(TThreadFmt::anyRunning());
    EXPECT_EQ(allFinished.count(), 1);
    ASSERT_TRUE(waitDestroyed(job));
    EXPECT_EQ(display.verdict(), "OK");
}

TEST_F(JobLifecycleTest, aJobNeverStartedFreesItsFixture)
{
    // Construction alone claims fixture 0, so deleting the unstarted job must give it back.
    delete new TThreadFmt(0, environment());
    EXPECT_FALSE(TThreadFmt::isRunning(0));
    // Index 2 lies past the two fixtures and is refused.
    EXPECT_THROW(TThreadFmt(2, environment()), Exception);
}

TEST_F(JobLifecycleTest, anAbandonedPassStopsAtItsNextStepAndStillDisconnects)
{
    scheme.delSysFPrefix[0] = "SYS";
    scheme.customFPath[0] = "/c1";
    scheme.delCustomF = true;
    device.folders["/sys"] = {"SYS_a", "SYS_b", "SYS_c"};
    device.folders["/c1"] = {"u1"};
    // The program ends during the pause after the first delete.
    pacer.onPause = [](int number) {
        // The abandon comes from the job's own thread, inside the pacer hook.
        if (number == 2)
            TThreadFmt::abandonAll();
    };

    runJob();

    // Only SYS_a goes: SYS_b, SYS_c and the custom folder are never reached, yet the disconnect
    // still follows.
    EXPECT_EQ(device.deleted(), (Lines{"SYS_a"}));
    EXPECT_EQ(device.count("DevDisconnect"), 1);
    EXPECT_EQ(device.calls().back(), "DevDisconnect(7)");
    EXPECT_EQ(display.log().back(), "Operation Fail");
    EXPECT_EQ(display.verdict(), "FAIL");
    EXPECT_EQ(display.captions().back(), "Start");
    // Abandoning also leaves the fixture's stop flag at the library's stop value.
    EXPECT_EQ(rows[0].stopFlag.load(), DEV_STOP_VALUE);
    EXPECT_FALSE(TThreadFmt::anyRunning());
}

TEST_F(JobLifecycleTest, aJobAbandonedAnywhereAfterItsConnectClosesUpAndNeverSaysOk)
{
    struct Window
    {
        const char *behaviour;
        std::string call; // the library call after which the program ends
        int occurrence;   // of that call, from 1
        Lines deleted;
        int searches; // opened, and each closed once
    };
    // The handles follow the fake's numbering: the system search is 100, /c1 is 101 and /c2 is
    // 102, so DevFindClose(102) is the last close. keep.txt lacks the prefix, so a full system
    // pass deletes two names.
    const std::vector<Window> windows{
        {"as the system search opens", "DevFindFirst(7,/sys,*.*,1)", 1, {}, 1},
        {"between two names of the system search", "DevFindGetName(100,64)", 2, {}, 1},
        {"as the system search moves on", "DevFindNext(100)", 1, {}, 1},
        {"as a custom search opens", "DevFindFirst(7,/c1,*.*,1)", 1, {"SYS_a", "SYS_b"}, 2},
        {"between the deletes of a custom folder", "DevDeleteFile(7,u1)", 1, {"SYS_a", "SYS_b", "u1"}, 2},
        {"as the last custom search closes, the pass done", "DevFindClose(102)", 1,
         {"SYS_a", "SYS_b", "u1", "u2", "v1"}, 3},
        {"in the disconnect, both passes done", "DevDisconnect(7)", 1, {"SYS_a", "SYS_b", "u1", "u2", "v1"}, 3},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.behaviour);
        JobRun run;
        run.scheme.delSysFPrefix[0] = "SYS";
        run.scheme.customFPath = {"/c1", "/c2"};
        run.scheme.delCustomF = true;
        run.device.folders["/sys"] = {"SYS_a", "keep.txt", "SYS_b"};
        run.device.folders["/c1"] = {"u1", "u2"};
        run.device.folders["/c2"] = {"v1"};
        int seen = 0;
        run.device.afterCall = [&](const std::string &call) {
            // Counts only the matching calls and abandons exactly once, at the given occurrence.
            if (call == w.call && ++seen == w.occurrence)
                TThreadFmt::abandonAll();
        };
        runJob(run);

        // Proves the job reached the chosen call before the checks below judge how it closed up.
        ASSERT_EQ(seen, w.occurrence);
        EXPECT_EQ(run.device.deleted(), w.deleted);
        EXPECT_EQ(run.device.count("DevFindFirst"), w.searches);
        EXPECT_EQ(run.device.count("DevFindClose"), w.searches);
        EXPECT_EQ(run.device.openSearches(), 0);
        EXPECT_EQ(run.device.count("DevDisconnect"), 1);
        EXPECT_EQ(run.device.calls().back(), "DevDisconnect(7)");
        const Lines log = run.display.log();
        EXPECT_EQ(log.back(), "Operation Fail");
        EXPECT_EQ(std::count(log.begin(), log.end(), "Finish Format FAT"), 0);
        EXPECT_EQ(run.display.verdict(), "FAIL");
        // The gauge ends at 100 even after a failed pass.
        EXPECT_EQ(run.display.gauge(), 100);
        EXPECT_EQ(run.display.captions().back(), "Start");
    }
}

TEST(AbandonFlagTest, aLongPauseWakesAtOnceWhenAbandoned)
{
    AbandonFlag flag;
    std::promise<void> waiting;
    auto woke = std::async(std::launch::async, [&] {
        waiting.set_value();
        // The pause is ten minutes, but the test allows only ten seconds for the wake, so only
        // raise can end it in time.
        flag.waitFor(10 * 60 * 1000);
    });
    waiting.get_future().wait();
    flag.raise();
    EXPECT_EQ(woke.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(flag.isRaised());
}
