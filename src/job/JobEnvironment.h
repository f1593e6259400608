#pragma once

struct DevApi;
struct FixtureRow;
struct RecordSetting;
struct Scheme;
class JobClock;
class Pacer;

// Everything outside itself that a format job uses. The station's jobs use
// the process-wide state; tests hand in a scripted library, their own fixture
// rows and scheme, a pacer that records instead of sleeping, and a record
// folder and clock of their own. Everything pointed at must outlive the job.
struct JobEnvironment
{
    const DevApi *api = nullptr;
    FixtureRow *rows = nullptr; // kFixtureCount rows, indexed by fixture index
    const Scheme *scheme = nullptr;
    Pacer *pacer = nullptr;
    // Where the job appends its record; none, or an empty folder, keeps no record.
    const RecordSetting *record = nullptr;
    // The system's clocks when none is given.
    JobClock *clock = nullptr;

    // linkedDevApi(), fixtureTable(), theScheme(), wall-clock pauses,
    // theRecordSetting() and the system's clocks.
    static JobEnvironment process();
};
