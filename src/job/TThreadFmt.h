#pragma once

#include "job/AbandonFlag.h"
#include "job/JobEnvironment.h"
#include "records/JobRecord.h"

#include <QThread>

#include <cstdint>
#include <string>

class StationDisplay;
struct FixtureRow;
struct JobInstant;

// One format job: connects the fixture's handset in META mode, runs the
// clean-up passes and shows the verdict on the fixture's station. Create it
// suspended (new, on the main thread) and start() it once; it deletes itself
// when its thread has finished, so nobody keeps a reference to it.
class TThreadFmt : public QThread
{
    Q_OBJECT

public:
    // Throws Exception when the index is not a fixture's, when a job for
    // that fixture is still running (ask isRunning() first), or once the
    // program has shut jobs down (ask isShutDown() first).
    explicit TThreadFmt(int32_t fixtureIndex);
    TThreadFmt(int32_t fixtureIndex, const JobEnvironment &environment);
    ~TThreadFmt() override;

    // From creation until the thread body has ended.
    static bool isRunning(int fixtureIndex);
    static bool anyRunning();
    // Every running job gives up and ends with "Operation Fail": the stop
    // value goes into its stop flag, so a pending connect gives up, and a
    // running pass stops at its next library call or pause.
    static void abandonAll();
    // Serves the calling thread's events until no job runs.
    static void waitAll();
    // The program is closing: from now on no job can be created, for the rest
    // of the process, and every running job is abandoned as by abandonAll().
    static void shutDown();
    static bool isShutDown();

    int32_t fixtureIndex() const { return m_fixtureIndex; }
    FixtureRow &row() const;
    const DevApi &api() const { return *m_env.api; }
    const Scheme &scheme() const { return *m_env.scheme; }

    // This job's request to give up; the passes test it before each step.
    bool abandoned() const { return m_abandon.isRaised(); }
    void abandon();
    // A pass's pacing; false when the job was abandoned before or during it.
    bool pause(int ms);

    // What the job's record keeps of its work: the passes count their
    // deletes and the files that stayed, the connect notes its COM port.
    JobRecord &record() { return m_record; }
    // The step the job is in (kStepConnect, ...): the one its record names
    // when the job fails.
    void enterStep(const char *step) { m_step = step; }

    // The report operations, acting on the fixture's station display.
    void SetGauge(int value);
    void StepGauge(int n);
    void AddLog(const std::string &text);
    void ShowVerdict(const std::string &text, int sign);
    void ResetDisplay();
    void SetStartCaption(const std::string &caption);

protected:
    void run() override;

private:
    StationDisplay *station() const;
    // Completes the record and appends it to the day's file, when the station
    // keeps records; a record that cannot be written is one line of the log.
    void keepRecord(const JobInstant &start, const JobInstant &end, bool passed, bool wasAbandoned);

    const int32_t m_fixtureIndex;
    const JobEnvironment m_env;
    AbandonFlag m_abandon;
    JobRecord m_record;
    const char *m_step = kStepConnect;
};
