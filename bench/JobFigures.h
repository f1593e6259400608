#pragma once

#include <cstddef>
#include <vector>

class BenchStation;

// Figures 1, 2, 3, 4 (paints per job) and 6: whole jobs on the shipped library
// with wall-clock pacing, pressed Start on real station windows.
struct JobFigures
{
    struct Overhead
    {
        int selected;
        int runs;
        double wallSeconds; // median
        double floorSeconds;
        double ratio() const { return wallSeconds / floorSeconds; }
    };
    std::vector<Overhead> overhead;

    int dualSelected = 0;
    double aloneSeconds = 0; // median, fixture 1 alone
    double bothSeconds = 0; // median, both fixtures at once
    double uiLatenessP99Ms = 0;
    double uiLatenessMaxMs = 0;
    size_t uiSamples = 0;

    int paintSelected = 0;
    int paintsPerJob = 0; // median
    int percentChangesPerJob = 0;

    int customFiles = 0;
    double customDeletesPerSecond = 0; // median

    // Every job ended "OK" with the files it should have deleted gone.
    bool allOk = true;
};

struct JobPlan
{
    std::vector<int> selected{50, 200, 512};
    // Runs per N; N = 512 takes ~26 s a job, so it gets fewer.
    int runsSmall = 5;
    int runsLarge = 3;
    int dualSelected = 200;
    int dualRuns = 5;
    int customFiles = 2000;
    int customRuns = 3;
};

JobFigures measureJobs(BenchStation &station, const JobPlan &plan);

// The least a system-file pass of `selected` names can take after the
// connect: the pause after the search and one after each delete.
double pacingFloorSeconds(int selected);
