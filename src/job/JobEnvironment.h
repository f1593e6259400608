#pragma once

struct DevApi;
struct FixtureRow;
struct Scheme;
class Pacer;

// Everything outside itself that a format job uses. The station's jobs use
// the process-wide state; tests hand in a scripted library, their own fixture
// rows and scheme, and a pacer that records instead of sleeping. Everything
// pointed at must outlive the job.
struct JobEnvironment
{
    const DevApi *api = nullptr;
    FixtureRow *rows = nullptr; // kFixtureCount rows, indexed by fixture index
    const Scheme *scheme = nullptr;
    Pacer *pacer = nullptr;

    // linkedDevApi(), fixtureTable(), theScheme() and wall-clock pauses.
    static JobEnvironment process();
};
