#pragma once

#include <string>

// Figure 5: the tool against a minimal Qt Widgets program showing one empty
// window of the same size, both started on the same X display in turns.
struct StartupFigures
{
    int runs = 0;
    double toolMs = 0; // median, process start to first show
    double minimalMs = 0;
    double toolMiB = 0; // median resident memory once idle
    double minimalMiB = 0;
    double showRatio() const { return toolMs / minimalMs; }
    double memoryRatio() const { return toolMiB / minimalMiB; }
};

// `binDir` holds brisklon2 and bench_minimal_window.
StartupFigures measureStartup(const std::string &display, const std::string &binDir, int runs, int idleMs);
