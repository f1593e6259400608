#pragma once

#include <string>

// Figure 5: the tool against a minimal Qt Widgets program showing one empty
// window of the same size, all started on the same X display in turns; for
// reference the same window with one line of text as well.
struct StartupFigures
{
    struct Program
    {
        double ms = 0; // median, process start to first show
        double MiB = 0; // median resident memory once idle
    };
    int runs = 0;
    Program tool;
    Program minimal;
    Program minimalText;
    double showRatio() const { return tool.ms / minimal.ms; }
    double memoryRatio() const { return tool.MiB / minimal.MiB; }
};

// `binDir` holds brisklon2 and bench_minimal_window.
StartupFigures measureStartup(const std::string &display, const std::string &binDir, int runs, int idleMs);
