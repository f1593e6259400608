#pragma once

#include <QObject>

class QWidget;
class TCGauge;

// Counts the paints a widget receives and, on a gauge, how many of them show
// a whole percentage different from the paint before: the paints a job
// can't do without.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget);

    int paints() const { return m_paints; }
    int percentChanges() const { return m_changes; }
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    TCGauge *m_gauge;
    int m_paints = 0;
    int m_changes = 0;
    int m_lastPercent = -1;
};
