/*
 * Runs whole bench jobs on a BenchStation and turns the timings into JobFigures. For each N in the
 * plan, it times single-fixture jobs and pairs some of them with two-fixture runs while a
 * UiLatencyProbe records timer lateness. It also counts fixture 1's gauge paints. It then switches
 * the global scheme to the custom pass and measures a delete rate from the times of two log lines.
 * JobRunner checks each job's outcome and clears allOk on any failure instead of stopping.
 */
#include "JobFigures.h"

#include "BenchStation.h"
#include "HandsetFill.h"
#include "PaintCounter.h"
#include "Stats.h"
#include "UiLatencyProbe.h"

#include "config/Scheme.h"
#include "station/TForm_Child.h"
#include "widgets/TCGauge.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdio>
#include <initializer_list>

namespace {

class JobRunner
{
public:
    JobRunner(BenchStation &station, JobFigures &figures)
        : m_station(station)
        , m_figures(figures)
    {
    }

    // Refills the fixtures' handsets, runs one job on each at once, checks
    // the outcome and returns the wall time.
    double run(std::initializer_list<int> fixtures, int selected, int custom = 0)
    {
        for (int f : fixtures)
            fillHandset(m_station.folder(), BenchStation::comPort(f), selected, custom);
        const double seconds = m_station.runJobs(fixtures);
        for (int f : fixtures) {
            if (m_station.verdict(f) != QLatin1String("OK")
                || !handsetCleared(m_station.folder(), BenchStation::comPort(f))) {
                std::fprintf(stderr, "fixture %d: a job did not clear its handset (verdict \"%s\")\n", f + 1,
                             qPrintable(m_station.verdict(f)));
                m_figures.allOk = false;
            }
        }
        return seconds;
    }

private:
    BenchStation &m_station;
    JobFigures &m_figures;
};

// When each of two log lines lands on the station's log.
class LogClock : public QObject
{
public:
    LogClock(QPlainTextEdit *log, const QString &first, const QString &second)
    {
        m_clock.start();
        // Only the last block is read, so a line is caught only while it is the newest one. A line
        // that never shows up leaves its time at 0.
        connect(log, &QPlainTextEdit::textChanged, this, [=, this] {
            const QString line = log->document()->lastBlock().text();
            if (line == first)
                m_first = m_clock.nsecsElapsed();
            else if (line == second)
                m_second = m_clock.nsecsElapsed();
        });
    }
    // For example, the first line at 1.2e9 ns and the second at 2.2e9 ns give 1.0 s.
    double secondsBetween() const { return double(m_second - m_first) / 1e9; }

private:
    QElapsedTimer m_clock;
    qint64 m_first = 0;
    qint64 m_second = 0;
};

void progress(const char *what, int run, int runs)
{
    std::fprintf(stderr, "  %s: run %d of %d\n", what, run + 1, runs);
}

} // namespace

double pacingFloorSeconds(int selected)
{
    // For example, N = 512 gives 0.2 + 512 × 0.05 = 25.8 s, and N = 200 gives 10.2 s.
    return 0.200 + selected * 0.050;
}

JobFigures measureJobs(BenchStation &station, const JobPlan &plan)
{
    JobFigures figures;
    JobRunner runner(station, figures);
    PaintCounter paints(station.station(0)->CGauge);
    UiLatencyProbe probe;
    std::vector<double> lateness;
    // The scheme is process-wide, so it must be set before any job reads it.
    theScheme() = benchScheme(false);

    int largest = 0;
    for (int n : plan.selected)
        largest = std::max(largest, n);
    for (int n : plan.selected) {
        // Sizes of 500 or more use runsLarge; in the default plan, only 512 does.
        const int runs = n >= 500 ? plan.runsLarge : plan.runsSmall;
        const bool dual = n == plan.dualSelected;
        std::vector<double> alone, both;
        std::vector<double> paintCounts;
        for (int r = 0; r < runs; ++r) {
            char what[64];
            std::snprintf(what, sizeof what, "N = %d, one fixture", n);
            progress(what, r, runs);
            paints.reset();
            alone.push_back(runner.run({0}, n));
            paintCounts.push_back(paints.paints());
            if (n == largest)
                figures.percentChangesPerJob = paints.percentChanges();
            // Side by side: each lone run has a run of both fixtures beside it.
            if (dual && r < plan.dualRuns) {
                std::snprintf(what, sizeof what, "N = %d, both fixtures", n);
                progress(what, r, runs);
                probe.start();
                both.push_back(runner.run({0, 1}, n));
                probe.stop();
                // Lateness samples accumulate over all two-fixture runs into one pool for the
                // percentiles.
                lateness.insert(lateness.end(), probe.lateness().begin(), probe.lateness().end());
            }
        }
        figures.overhead.push_back({n, runs, median(alone), pacingFloorSeconds(n)});
        if (dual) {
            figures.dualSelected = n;
            figures.aloneSeconds = median(alone);
            figures.bothSeconds = median(both);
        }
        if (n == largest) {
            figures.paintSelected = n;
            figures.paintsPerJob = int(median(paintCounts));
        }
    }
    figures.uiLatenessP99Ms = percentile(lateness, 99);
    // The 100th percentile serves as the maximum.
    figures.uiLatenessMaxMs = percentile(lateness, 100);
    figures.uiSamples = lateness.size();

    // The custom pass: no selection and no pacing, one folder of files.
    theScheme() = benchScheme(true);
    std::vector<double> rates;
    for (int r = 0; r < plan.customRuns; ++r) {
        progress("custom pass", r, plan.customRuns);
        LogClock clock(station.station(0)->Memo_Proc, QStringLiteral("Start Format Custom File..."),
                       QStringLiteral("Format CustomFile OK"));
        runner.run({0}, 0, plan.customFiles);
        rates.push_back(plan.customFiles / clock.secondsBetween());
    }
    figures.customFiles = plan.customFiles;
    figures.customDeletesPerSecond = median(rates);
    // The default scheme is restored so that nothing after the bench sees the bench scheme.
    theScheme() = Scheme{};
    return figures;
}
