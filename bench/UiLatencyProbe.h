#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

// A 5 ms timer on the UI thread that notes how late each firing comes: what
// an operator's click or a repaint would wait for while jobs report.
class UiLatencyProbe : public QObject
{
public:
    static constexpr int kIntervalMs = 5;

    UiLatencyProbe();
    void start();
    void stop();
    // Milliseconds past the due time, one per firing since start().
    const std::vector<double> &lateness() const { return m_lateness; }

private:
    void fired();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_due = 0;
    std::vector<double> m_lateness;
};
