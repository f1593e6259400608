#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The yield of the line, from the record folder's day files: per day (the day
// of the job's end, as the file is named), fixture and scheme, and over all
// the days read.

struct StepCount
{
    std::string step; // display form (UTF-8)
    int64_t count = 0;
};

// The figures of one group of jobs.
//
// Durations: the median and the 95th percentile by nearest rank, the value
// at rank ceil(p / 100 x n) of the n durations in ascending order; for an
// even count the median is the lower of the two middle ones. Both are always
// durations a job really took.
struct GroupFigures
{
    int fixture = 0;     // 1 or 2; 0 in a total over the fixtures
    std::string scheme;  // display form (UTF-8); empty in a total
    int64_t jobs = 0;
    int64_t ok = 0;
    int64_t fail = 0;
    int64_t medianMs = 0;
    int64_t p95Ms = 0;
    // The failed jobs by the step that failed, in the order a job meets the
    // steps (connect, system-file search, system-file delete, custom pass),
    // then any other step by its text. A FAIL without a step is only in `fail`.
    std::vector<StepCount> failedSteps;

    // OK of jobs in tenths of a percent, half a tenth rounded up: 667 for 2 of 3.
    int64_t yieldTenths() const;
    // The step most failed jobs failed at; on a tie the one a job meets first.
    // Null when no failed job names a step.
    const StepCount *topFailedStep() const;
};

struct DayFigures
{
    std::string day;                  // YYYY-MM-DD
    std::vector<GroupFigures> groups; // by fixture, then scheme
    GroupFigures total;               // every job of the day
};

struct SkippedIn
{
    std::string file;           // the day file's name
    int64_t count = 0;
    std::vector<int64_t> lines; // 1-based, the first few (RecordReader.h)
};

struct YieldSummary
{
    std::string folder;
    std::string from; // empty: no bound asked
    std::string to;
    int64_t dayFiles = 0;
    int64_t records = 0;
    int64_t skippedLines = 0;
    std::vector<SkippedIn> skipped;   // the day files with skipped lines, by day
    std::vector<DayFigures> days;     // the days with records, in order
    std::vector<GroupFigures> groups; // per fixture and scheme over all the days
    GroupFigures total;               // every job read
};

// Reads the day files of `folder` from `from` to `to` (YYYY-MM-DD, either
// empty for no bound) and sums them up. Throws RecordReadError when the
// folder or one of its day files in the range cannot be read: a summary that
// silently left out a day would misstate the yield.
YieldSummary summariseRecords(const std::string &folder, const std::string &from, const std::string &to);
