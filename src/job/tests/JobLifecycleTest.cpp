#include "JobHarness.h"

#include "common/Exception.h"
#include "job/AbandonFlag.h"
#include "job/JobTracker.h"
#include "job/TThreadFmt.h"

#include <QSignalSpy>
#include <QTimer>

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
    EXPECT_THROW(TThreadFmt(1, environment()), Exception);

    QSignalSpy allFinished(&JobTracker::instance(), &JobTracker::allFinished);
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
    delete new TThreadFmt(0, environment());
    EXPECT_FALSE(TThreadFmt::isRunning(0));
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
        if (number == 2)
            TThreadFmt::abandonAll();
    };

    runJob();

    EXPECT_EQ(device.deleted(), (Lines{"SYS_a"}));
    EXPECT_EQ(device.count("DevDisconnect"), 1);
    EXPECT_EQ(device.calls().back(), "DevDisconnect(7)");
    EXPECT_EQ(display.log().back(), "Operation Fail");
    EXPECT_EQ(display.verdict(), "FAIL");
    EXPECT_EQ(display.captions().back(), "Start");
    EXPECT_EQ(rows[0].stopFlag.load(), DEV_STOP_VALUE);
    EXPECT_FALSE(TThreadFmt::anyRunning());
}

TEST(AbandonFlagTest, aLongPauseWakesAtOnceWhenAbandoned)
{
    AbandonFlag flag;
    std::promise<void> waiting;
    auto woke = std::async(std::launch::async, [&] {
        waiting.set_value();
        flag.waitFor(10 * 60 * 1000);
    });
    waiting.get_future().wait();
    flag.raise();
    EXPECT_EQ(woke.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(flag.isRaised());
}
