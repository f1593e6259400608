/*
 * Supplies the harness pieces: a pacer that records pauses instead of sleeping, the two-row table
 * and scheme each job reads, starting a job and waiting for it with a bound, and a connect hook
 * that watches the stop flag. runJob(run) swaps in a case's own library, display, pacer and
 * scheme, but keeps the harness's record and clock.
 */
#include "JobHarness.h"

#include "job/TThreadFmt.h"

#include <QPointer>
#include <QSignalSpy>

#include <chrono>
#include <thread>

void RecordingPacer::pause(int ms, AbandonFlag &)
{
    int number = 0;
    {
        std::lock_guard lock(m_mutex);
        m_pauses.push_back(ms);
        number = static_cast<int>(m_pauses.size());
    }
    // Called after the lock is released, so the hook may abandon the job or read pauses() without
    // deadlock.
    if (onPause)
        onPause(number);
}

std::vector<int> RecordingPacer::pauses() const
{
    std::lock_guard lock(m_mutex);
    return m_pauses;
}

JobHarness::JobHarness()
{
    // Fixture 0 gets device handle 7 and COM3, and fixture 1 gets handle 8 and COM4. Every row
    // shows on the same display.
    for (int i = 0; i < kFixtureCount; ++i) {
        rows[i].station = &display;
        rows[i].deviceHandle = 7 + i;
        rows[i].comPort = 3 + i;
        rows[i].enabled = true;
    }
    scheme.name = "Line A";
    scheme.sysFPath = "/sys";
}

JobEnvironment JobHarness::environment()
{
    return JobEnvironment{&device.api(), rows, &scheme, &pacer, record, clock};
}

TThreadFmt *JobHarness::startJob()
{
    auto *job = new TThreadFmt(fixture, environment());
    job->start();
    return job;
}

void JobHarness::runJob()
{
    ASSERT_TRUE(waitDestroyed(startJob()));
}

void JobHarness::runJob(JobRun &run)
{
    // The row keeps pointing at run.display after the job ends; the next runJob(run) sets it
    // again.
    rows[fixture].station = &run.display;
    auto *job = new TThreadFmt(fixture, JobEnvironment{&run.device.api(), rows, &run.scheme, &run.pacer, record, clock});
    job->start();
    ASSERT_TRUE(waitDestroyed(job));
}

bool waitDestroyed(QObject *object)
{
    QPointer<QObject> guard(object);
    QSignalSpy spy(object, &QObject::destroyed);
    // A job that is already gone counts as destroyed. Otherwise the spy's wait runs an event loop
    // for up to ten seconds.
    return !guard || spy.wait(10000);
}

int32_t connectUntilStopped(int32_t *stop, std::promise<void> &entered)
{
    entered.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // An atomic load is used because the job writes the flag from another thread while this loop
    // polls it every millisecond.
    while (__atomic_load_n(stop, __ATOMIC_SEQ_CST) != DEV_STOP_VALUE) {
        if (std::chrono::steady_clock::now() > deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}
