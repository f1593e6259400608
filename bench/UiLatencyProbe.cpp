#include "UiLatencyProbe.h"

#include <algorithm>

UiLatencyProbe::UiLatencyProbe()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &UiLatencyProbe::fired);
}

void UiLatencyProbe::start()
{
    m_lateness.clear();
    m_clock.start();
    m_due = m_clock.nsecsElapsed() + kIntervalMs * 1000000LL;
    m_timer.start();
}

void UiLatencyProbe::stop()
{
    m_timer.stop();
}

void UiLatencyProbe::fired()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_lateness.push_back(std::max<double>(0, double(now - m_due) / 1e6));
    // Measured from this firing: a late firing doesn't make the next look late too.
    m_due = now + kIntervalMs * 1000000LL;
}
