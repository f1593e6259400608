#include "job/TThreadFmt.h"

#include "common/DisplayText.h"
#include "common/Exception.h"
#include "config/RecordSetting.h"
#include "config/Scheme.h"
#include "job/FixtureTable.h"
#include "job/JobClock.h"
#include "job/JobTracker.h"
#include "job/Pacer.h"
#include "job/RunFormat.h"
#include "job/StationDisplay.h"
#include "records/RecordFile.h"

#include "devlink/DevModeLib.h"

#include <string_view>

TThreadFmt::TThreadFmt(int32_t fixtureIndex)
    : TThreadFmt(fixtureIndex, JobEnvironment::process())
{
}

TThreadFmt::TThreadFmt(int32_t fixtureIndex, const JobEnvironment &environment)
    : m_fixtureIndex(fixtureIndex)
    , m_env(environment)
{
    if (fixtureIndex < 0 || fixtureIndex >= kFixtureCount)
        throw Exception(formatText("There is no fixture %d", static_cast<int>(fixtureIndex)));
    switch (JobTracker::instance().add(this)) {
    case JobTracker::Added::Yes:
        break;
    case JobTracker::Added::FixtureBusy:
        throw Exception(formatText("Fixture %d is already working", static_cast<int>(fixtureIndex) + 1));
    case JobTracker::Added::ShutDown:
        throw Exception(formatText("The program is closing: fixture %d starts no new job",
                                   static_cast<int>(fixtureIndex) + 1));
    }
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TThreadFmt::~TThreadFmt()
{
    // A job destroyed without ever being started leaves the table here.
    JobTracker::instance().remove(this);
}

bool TThreadFmt::isRunning(int fixtureIndex)
{
    return JobTracker::instance().isRunning(fixtureIndex);
}

bool TThreadFmt::anyRunning()
{
    return JobTracker::instance().anyRunning();
}

void TThreadFmt::abandonAll()
{
    JobTracker::instance().abandonAll();
}

void TThreadFmt::waitAll()
{
    JobTracker::instance().waitAll();
}

void TThreadFmt::shutDown()
{
    JobTracker::instance().shutDown();
}

bool TThreadFmt::isShutDown()
{
    return JobTracker::instance().isShutDown();
}

FixtureRow &TThreadFmt::row() const
{
    return m_env.rows[m_fixtureIndex];
}

void TThreadFmt::abandon()
{
    // The flag first: RunFormat clears the stop flag before it looks at the
    // flag, so either it sees the flag or the stop value lands after its clear.
    m_abandon.raise();
    row().stopFlag.store(DEV_STOP_VALUE);
}

bool TThreadFmt::pause(int ms)
{
    if (abandoned())
        return false;
    m_env.pacer->pause(ms, m_abandon);
    return !abandoned();
}

StationDisplay *TThreadFmt::station() const
{
    return row().station;
}

void TThreadFmt::SetGauge(int value)
{
    if (StationDisplay *s = station())
        s->SetGauge(value);
}

void TThreadFmt::StepGauge(int n)
{
    if (StationDisplay *s = station())
        s->StepGauge(n);
}

void TThreadFmt::AddLog(const std::string &text)
{
    if (StationDisplay *s = station())
        s->AddLog(text);
}

void TThreadFmt::ShowVerdict(const std::string &text, int sign)
{
    if (StationDisplay *s = station())
        s->ShowVerdict(text, sign);
}

void TThreadFmt::ResetDisplay()
{
    if (StationDisplay *s = station())
        s->ResetDisplay();
}

void TThreadFmt::SetStartCaption(const std::string &caption)
{
    if (StationDisplay *s = station())
        s->SetStartCaption(caption);
}

void TThreadFmt::run()
{
    static SystemJobClock systemClock;
    JobClock &clock = m_env.clock ? *m_env.clock : systemClock;
    const JobInstant start = clock.now();
    ResetDisplay();
    SetGauge(0);
    const bool passed = RunFormat(*this);
    // An abandoned job never claims its work done. Asked here, as the last
    // thing before the verdict, so an abandon anywhere up to it, the
    // disconnect included, makes the verdict a failure.
    const bool wasAbandoned = abandoned();
    if (passed && !wasAbandoned) {
        ShowVerdict("OK", +1);
        AddLog("Finish Format FAT");
    } else {
        AddLog("Operation Fail");
        ShowVerdict("FAIL", -1);
    }
    const JobInstant end = clock.now();
    SetGauge(999);
    // Before the job counts as ended: a close that waits for the running jobs
    // waits for their records too.
    keepRecord(start, end, passed, wasAbandoned);
    SetStartCaption("Start");
    JobTracker::instance().remove(this);
}

void TThreadFmt::keepRecord(const JobInstant &start, const JobInstant &end, bool passed, bool wasAbandoned)
{
    if (!m_env.record || m_env.record->folder.empty())
        return;
    JobRecord &r = m_record;
    r.startMs = start.wallMs;
    r.endMs = end.wallMs;
    r.durationMs = end.steadyMs - start.steadyMs;
    r.station = stationName();
    r.fixture = m_fixtureIndex + 1;
    r.scheme = displayText(scheme().name);
    r.ok = passed && !wasAbandoned;
    // A job abandoned once its passes had succeeded failed at no step.
    r.failedStep = passed ? "" : m_step;
    // The connect gives up with the operator's stop value in the stop flag
    // when the fixture's button was pressed while it waited.
    const bool stopped = !passed && std::string_view(m_step) == kStepConnect
                         && row().stopFlag.load() == DEV_STOP_VALUE;
    r.ending = wasAbandoned ? kEndingAbandoned : stopped ? kEndingStopped : kEndingCompleted;
    if (const std::optional<RecordFailure> failed = appendRecord(m_env.record->folder, r))
        AddLog(failed->logLine());
}
