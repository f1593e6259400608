#pragma once

#include <cstdint>

// A moment of a job as its record keeps it: the wall clock for when, a steady
// clock for how long (a clock set during a job changes no duration).
struct JobInstant
{
    int64_t wallMs = 0;   // ms since the epoch
    int64_t steadyMs = 0; // ms on a clock that only runs forward
};

// Where a job reads the time. The station reads the system's clocks; tests
// hand in times of their own, so a record's columns are exact.
class JobClock
{
public:
    virtual ~JobClock() = default;
    virtual JobInstant now() = 0;
};

// The system's clocks.
class SystemJobClock : public JobClock
{
public:
    JobInstant now() override;
};
