/*
 * Reads both system clocks into one instant, each cut to whole milliseconds.
 */
#include "job/JobClock.h"

#include <chrono>

JobInstant SystemJobClock::now()
{
    using namespace std::chrono;
    return JobInstant{duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(),
                      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()};
}
