/*
 * Counts a widget's paints from an event filter installed on it and, when the widget is a gauge,
 * the paints whose percentage differs from the previous paint's; reset() zeroes both counts but
 * keeps the last percentage seen.
 */
#include "PaintCounter.h"

#include "widgets/TCGauge.h"

#include <QEvent>

PaintCounter::PaintCounter(QWidget *widget)
    : m_widget(widget)
    , m_gauge(qobject_cast<TCGauge *>(widget))
{
    widget->installEventFilter(this);
}

void PaintCounter::reset()
{
    m_paints = 0;
    m_changes = 0;
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget || event->type() != QEvent::Paint)
        return false;
    ++m_paints;
    if (m_gauge) {
        const int percent = m_gauge->GetPercentDone();
        if (percent != m_lastPercent)
            ++m_changes;
        m_lastPercent = percent;
    }
    return false;
}
