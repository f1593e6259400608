#pragma once

#include "FakeDevice.h"
#include "RecordingDisplay.h"

#include "config/Scheme.h"
#include "job/FixtureTable.h"
#include "job/JobEnvironment.h"
#include "job/Pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>
#include <vector>

// Records the pauses instead of sleeping; a test may act at a given pause.
class RecordingPacer : public Pacer
{
public:
    void pause(int ms, AbandonFlag &abandon) override;
    std::vector<int> pauses() const;
    // Called with the pause's number (from 1) on the job's thread.
    std::function<void(int)> onPause;

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_pauses;
};

// What one row of a table of cases has of its own: its library, station,
// pacer and scheme (searching "/sys").
struct JobRun
{
    JobRun() { scheme.sysFPath = "/sys"; }
    FakeDevice device;
    RecordingDisplay display;
    RecordingPacer pacer;
    Scheme scheme;
};

// A job on fixture `fixture` of its own two-row table, against the fake
// library, with a recording station and pacer.
class JobHarness : public ::testing::Test
{
protected:
    JobHarness();

    JobEnvironment environment();
    // Creates the job, starts it and waits (bounded) until it has gone.
    void runJob();
    // The same for a row of a table of cases.
    void runJob(JobRun &run);
    // Starts a job and returns its address; the test waits for `destroyed`.
    class TThreadFmt *startJob();

    FakeDevice device;
    RecordingDisplay display;
    RecordingPacer pacer;
    Scheme scheme;
    FixtureRow rows[kFixtureCount];
    int fixture = 0;
    // None: the job keeps no record. Given to every job of the test.
    const RecordSetting *record = nullptr;
    JobClock *clock = nullptr;
};

// Waits (bounded) until `object` is destroyed.
bool waitDestroyed(class QObject *object);

// How a library gives up a pending connect: it watches the stop flag. Tells
// `entered` once it waits; answers -1 for the stop value, 0 after ten seconds.
int32_t connectUntilStopped(int32_t *stop, std::promise<void> &entered);
