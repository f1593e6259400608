#include "job/TThreadFmt.h"

#include "common/Exception.h"
#include "job/FixtureTable.h"
#include "job/JobTracker.h"
#include "job/Pacer.h"
#include "job/RunFormat.h"
#include "job/StationDisplay.h"

#include "devlink/DevModeLib.h"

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
    ResetDisplay();
    SetGauge(0);
    // An abandoned job never claims its work done. Asked here, as the last
    // thing before the verdict, so an abandon anywhere up to it, the
    // disconnect included, makes the verdict a failure.
    const bool done = RunFormat(*this) && !abandoned();
    if (done) {
        ShowVerdict("OK", +1);
        AddLog("Finish Format FAT");
    } else {
        AddLog("Operation Fail");
        ShowVerdict("FAIL", -1);
    }
    SetGauge(999);
    SetStartCaption("Start");
    JobTracker::instance().remove(this);
}
