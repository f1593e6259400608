/*
 * Times the station's gauge painting against a QProgressBar of the same size, both placed in one
 * shown holder widget. Each round drives both widgets through the same run of values while a
 * PaintCounter filter counts paints. The per-paint times and their ratio are then reduced to
 * medians over the rounds.
 */
#include "GaugeFigures.h"

#include "PaintCounter.h"
#include "Stats.h"

#include "widgets/Fonts.h"
#include "widgets/TCGauge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include <functional>
#include <stdexcept>

namespace {

constexpr int kWidth = 326;
constexpr int kHeight = 25;

// Microseconds per paint of `step` over values 1, 2, ... 100, 0, 1, ...:
// every value is a new whole percentage, so every step repaints once.
double timePaints(QWidget *widget, const std::function<void(int)> &step, int steps, int &paints)
{
    PaintCounter counter(widget);
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= steps; ++i)
        step(i % 101);
    const double elapsed = double(clock.nsecsElapsed()) / 1e3;
    // The counter is detached once timing ends, before its count is read.
    widget->removeEventFilter(&counter);
    paints = counter.paints();
    if (paints == 0)
        throw std::runtime_error("the widget was never painted");
    return elapsed / paints;
}

} // namespace

GaugeFigures measureGaugePaint(int rounds, int steps)
{
    QWidget holder;
    holder.resize(kWidth, 2 * kHeight + 10);
    // The station's gauge as its window styles it.
    auto *gauge = new TCGauge(&holder);
    gauge->setGeometry(0, 0, kWidth, kHeight);
    gauge->setFont(stationFont("MS Sans Serif", 13, true));
    gauge->SetForeColor(clBlue);
    auto *bar = new QProgressBar(&holder);
    bar->setGeometry(0, kHeight + 10, kWidth, kHeight);
    bar->setRange(0, 100);
    bar->setValue(0);
    holder.show();
    // A few event passes let the first show's paints happen before any timing starts.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    GaugeFigures figures;
    std::vector<double> gaugeTimes, barTimes, ratios;
    for (int r = 0; r < rounds; ++r) {
        int gaugePaints = 0, barPaints = 0;
        gaugeTimes.push_back(timePaints(gauge, [gauge](int v) { gauge->SetProgress(v); }, steps, gaugePaints));
        // QProgressBar repaints at once when its text changes, as each step here does.
        barTimes.push_back(timePaints(bar, [bar](int v) { bar->setValue(v); }, steps, barPaints));
        // Unequal counts would mean the two times cover different work, so the round is refused.
        if (gaugePaints != barPaints)
            throw std::runtime_error("the gauge and the bar were not painted equally often");
        figures.paints = gaugePaints;
        // Each round's own ratio is kept, and the figure is the median of these ratios, not the
        // ratio of the medians.
        ratios.push_back(gaugeTimes.back() / barTimes.back());
    }
    figures.gaugeMicroseconds = median(gaugeTimes);
    figures.barMicroseconds = median(barTimes);
    figures.ratio = median(ratios);
    return figures;
}
