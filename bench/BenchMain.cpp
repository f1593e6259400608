// The bench: whole jobs, two fixtures at once, UI responsiveness, the gauge's
// paint and start-up, measured against the pacing floor and against plain Qt,
// printed as one table. Options: --display :N (the X display for the
// start-up figure; without it that figure is skipped) and --quick (one run
// of each, small N: a check that the bench itself works).
#include "BenchStation.h"
#include "GaugeFigures.h"
#include "JobFigures.h"
#include "StartupFigures.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace {

// Command-line settings; an empty display leaves the start-up figures out in main.
struct Options
{
    std::string display;
    bool quick = false;
};

// Reads the arguments left to right and throws on anything it does not know. --display takes the
// next argument only when one follows, so a trailing --display with nothing after it falls through
// to the unknown-option throw, and main turns that into exit status 2. A repeated option
// overwrites the earlier value.
Options parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--display") == 0 && i + 1 < argc)
            options.display = argv[++i];
        else if (std::strcmp(argv[i], "--quick") == 0)
            options.quick = true;
        else
            throw std::invalid_argument(std::string("unknown option ") + argv[i]);
    }
    return options;
}

// A missed target is printed in bold so it stands out in the table.
const char *verdict(bool holds)
{
    return holds ? "yes" : "**no**";
}

void row(const char *figure, const std::string &measured, const char *target, const char *holds)
{
    std::printf("| %s | %s | %s | %s |\n", figure, measured.c_str(), target, holds);
}

// All three doubles are always passed to snprintf, and printf-style functions ignore extra
// arguments, so patterns with one, two or three conversions all work. Text longer than 159
// characters is cut off.
std::string format(const char *pattern, double a, double b = 0, double c = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// Prints one markdown row per figure. Rows without a target show "-" in both the target and the
// verdict columns.
void printTable(const JobFigures &jobs, const GaugeFigures &gauge, const std::optional<StartupFigures> &startup)
{
    std::printf("| figure | measured | target | holds |\n|---|---|---|---|\n");
    for (const JobFigures::Overhead &o : jobs.overhead) {
        const std::string figure = "1. job wall time / pacing floor, N = " + std::to_string(o.selected);
        // Only N = 512 is held to the 1.02 target; other sizes are printed for reference. With
        // --quick (N = 20 and 50), no overhead row has a target.
        const bool targeted = o.selected == 512;
        row(figure.c_str(),
            format("%.4f (%.3f s over %.3f s)", o.ratio(), o.wallSeconds, o.floorSeconds)
                + ", median of " + std::to_string(o.runs),
            targeted ? "<= 1.02" : "-", targeted ? verdict(o.ratio() <= 1.02) : "-");
    }
    // A ratio of the two medians from measureJobs. For example, 10.4 s for both against 10.2 s
    // alone gives 1.0196, which is under 1.03.
    const double dual = jobs.bothSeconds / jobs.aloneSeconds;
    row(("2. both fixtures / one alone, N = " + std::to_string(jobs.dualSelected)).c_str(),
        format("%.4f (%.3f s against %.3f s)", dual, jobs.bothSeconds, jobs.aloneSeconds), "<= 1.03",
        verdict(dual <= 1.03));
    row("3. 5 ms UI timer lateness while both run, p99",
        format("%.2f ms (max %.2f ms, %.0f firings)", jobs.uiLatenessP99Ms, jobs.uiLatenessMaxMs,
               double(jobs.uiSamples)),
        "< 16 ms", verdict(jobs.uiLatenessP99Ms < 16));
    row("4a. gauge paint / QProgressBar paint, 326 x 25",
        format("%.2f (%.1f us against %.1f us)", gauge.ratio, gauge.gaugeMicroseconds, gauge.barMicroseconds)
            + ", " + std::to_string(gauge.paints) + " paints each",
        "-", "-");
    // Holds only when the median paint count for the largest N equals the whole-percent changes of
    // its last run, so each change was painted exactly once.
    row(("4b. gauge paints per job, N = " + std::to_string(jobs.paintSelected)).c_str(),
        std::to_string(jobs.paintsPerJob) + " paints for " + std::to_string(jobs.percentChangesPerJob)
            + " whole-percent changes",
        "one per change", verdict(jobs.paintsPerJob == jobs.percentChangesPerJob));
    if (startup) {
        row("5a. start to first show, tool / minimal Qt window",
            format("%.2f (%.0f ms against %.0f ms)", startup->showRatio(), startup->tool.ms, startup->minimal.ms)
                + ", median of " + std::to_string(startup->runs),
            "<= 1.5", verdict(startup->showRatio() <= 1.5));
        row("5b. resident memory once idle, tool / minimal",
            format("%.2f (%.1f MiB against %.1f MiB)", startup->memoryRatio(), startup->tool.MiB,
                   startup->minimal.MiB),
            "<= 1.3", verdict(startup->memoryRatio() <= 1.3));
        // The reference program's figures are divided here, against the tool's own, rather than
        // taken as ratios from StartupFigures.
        const StartupFigures::Program &text = startup->minimalText;
        row("5c. for reference, tool / minimal window with one line of text",
            format("start %.2f (%.0f ms), ", startup->tool.ms / text.ms, text.ms)
                + format("memory %.2f (%.1f MiB)", startup->tool.MiB / text.MiB, text.MiB),
            "-", "-");
    } else {
        row("5. start-up", "not measured (no --display)", "-", "-");
    }
    row(("6. custom pass, one folder of " + std::to_string(jobs.customFiles) + " files").c_str(),
        format("%.0f deletes/s", jobs.customDeletesPerSecond), "-", "-");
    row("every job \"OK\", its files gone", jobs.allOk ? "yes" : "no", "all", verdict(jobs.allOk));
}

} // namespace

// Exit status is 0 when every job ended OK, 1 when any did not, and 2 when parsing or a
// measurement threw a std::exception.
int main(int argc, char **argv)
{
    try {
        // Options are parsed before QApplication exists, so a bad option ends the run before any
        // measuring starts.
        const Options options = parse(argc, argv);
        QApplication application(argc, argv);

        std::optional<StartupFigures> startup;
        if (!options.display.empty()) {
            std::fprintf(stderr, "start-up\n");
            // Start-up is measured first, before the gauge and the jobs, with seven runs, or one
            // under --quick.
            startup = measureStartup(options.display, QCoreApplication::applicationDirPath().toStdString(),
                                     options.quick ? 1 : 7, 1000);
        }
        std::fprintf(stderr, "gauge paint\n");
        // Seven rounds of 2020 steps. The values i % 101 for i = 1..2020 go around 1..100, 0
        // exactly twenty times.
        const GaugeFigures gauge = measureGaugePaint(options.quick ? 1 : 7, 2020);

        std::fprintf(stderr, "jobs\n");
        JobPlan plan;
        if (options.quick) {
            // dualSelected must be one of the selected sizes, since measureJobs fills the
            // two-fixture figures only when it meets that N.
            plan.selected = {20, 50};
            plan.runsSmall = plan.runsLarge = plan.dualRuns = plan.customRuns = 1;
            plan.dualSelected = 50;
        }
        // The station keeps the current directory on its temporary folder until it is destroyed at
        // the end of this block, after the table is printed.
        BenchStation station;
        const JobFigures jobs = measureJobs(station, plan);

        printTable(jobs, gauge, startup);
        return jobs.allOk ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 2;
    }
}
