#include "job/JobEnvironment.h"

#include "config/Scheme.h"
#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/WallClockPacer.h"

JobEnvironment JobEnvironment::process()
{
    static WallClockPacer pacer;
    return JobEnvironment{&linkedDevApi(), fixtureTable(), &theScheme(), &pacer};
}
