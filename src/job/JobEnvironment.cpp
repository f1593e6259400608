/*
 * Assembles the process-wide environment that station jobs use when no test environment is handed
 * in.
 */
#include "job/JobEnvironment.h"

#include "config/RecordSetting.h"
#include "config/Scheme.h"
#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/JobClock.h"
#include "job/WallClockPacer.h"

JobEnvironment JobEnvironment::process()
{
    // Shared by every job; created on the first call.
    static WallClockPacer pacer;
    static SystemJobClock clock;
    return JobEnvironment{&linkedDevApi(), fixtureTable(), &theScheme(), &pacer, &theRecordSetting(), &clock};
}
