// Shutting jobs down is one way for the whole process, so this program holds
// a single test.
#include "JobHarness.h"

#include "common/Exception.h"
#include "job/TThreadFmt.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using Lines = std::vector<std::string>;

class JobShutDownTest : public JobHarness
{
};

TEST_F(JobShutDownTest, afterTheShutDownNoJobStartsAndTheRunningOnesGiveUp)
{
    // A job waiting in its connect until it is told to stop.
    std::promise<void> entered;
    device.onConnect = [&entered](int32_t *stop) { return connectUntilStopped(stop, entered); };
    TThreadFmt *running = startJob();
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    // Meanwhile jobs for the other fixture are made and dropped as fast as
    // can be, so the shut-down lands among them. One made before it must be
    // abandoned by it; one made after it can't be made.
    std::atomic<int> made{0};
    std::promise<void> shutDownDone;
    std::shared_future<void> shutDownReturned = shutDownDone.get_future().share();
    bool madeAtShutDown = false;
    bool abandonedByIt = false;
    std::string refusal;
    std::thread maker([&] {
        for (;;) {
            TThreadFmt *job = nullptr;
            try {
                job = new TThreadFmt(1, environment());
            } catch (const Exception &e) {
                refusal = e.what();
                return;
            }
            ++made;
            if (TThreadFmt::isShutDown()) {
                madeAtShutDown = true;
                shutDownReturned.wait();
                abandonedByIt = job->abandoned();
            }
            delete job;
        }
    });
    while (made.load() < 200)
        std::this_thread::yield();

    EXPECT_FALSE(TThreadFmt::isShutDown());
    TThreadFmt::shutDown();
    EXPECT_TRUE(TThreadFmt::isShutDown());
    shutDownDone.set_value();
    maker.join();

    EXPECT_EQ(refusal, "The program is closing: fixture 2 starts no new job");
    // Made in the instant of the shut-down: it was in the table, so abandoned.
    EXPECT_TRUE(!madeAtShutDown || abandonedByIt);

    ASSERT_TRUE(waitDestroyed(running));
    EXPECT_EQ(display.log(), (Lines{"Waitting Enter Meta [uart 3]:", "Operation Fail"}));
    EXPECT_EQ(display.verdict(), "FAIL");
    EXPECT_FALSE(TThreadFmt::anyRunning());

    // For the rest of the process, whichever fixture, and the shut-down stays.
    EXPECT_THROW(TThreadFmt(0, environment()), Exception);
    EXPECT_FALSE(TThreadFmt::isRunning(0));
    TThreadFmt::shutDown();
    TThreadFmt::abandonAll();
    TThreadFmt::waitAll();
    EXPECT_THROW(TThreadFmt(1, environment()), Exception);
    EXPECT_TRUE(TThreadFmt::isShutDown());
}
