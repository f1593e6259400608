#include "widgets/TCGauge.h"

#include "common/Exception.h"

#include <QMetaProperty>

#include <algorithm>
#include <limits>

namespace {

// Bounds are worked out in 64 bits so that a range at the very ends of the
// 32-bit span cannot overflow on the way to the message.
[[noreturn]] void throwRangeError(int64_t low, int64_t high)
{
    throw Exception(formatText("Value must be between %lld and %lld", static_cast<long long>(low),
                               static_cast<long long>(high)));
}

} // namespace

TCGauge::TCGauge(QWidget *owner)
    : QWidget(owner)
{
    // Every paint covers the whole rectangle, so there is nothing to erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    resize(100, 100);
}

TCGauge::~TCGauge() = default;

int32_t TCGauge::GetPercentDone() const
{
    const int64_t span = int64_t(m_maxValue) - m_minValue;
    if (span == 0)
        return 0;
    // The setters keep Progress in range, so the quotient is never negative
    // and integer division rounds down, as the percentage must.
    return int32_t((int64_t(m_progress) - m_minValue) * 100 / span);
}

void TCGauge::SetProgress(int32_t value)
{
    const int32_t percentBefore = GetPercentDone();
    const int32_t clamped = std::clamp(value, m_minValue, m_maxValue);
    if (clamped != m_progress)
        m_progress = clamped;
    if (GetPercentDone() != percentBefore)
        repaint();
}

void TCGauge::AddProgress(int32_t delta)
{
    // A sum beyond the 32-bit span saturates, so a large step forwards can
    // never wrap round to the minimum.
    const int64_t sum = int64_t(m_progress) + delta;
    SetProgress(int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max())));
    repaint();
}

void TCGauge::SetMinValue(int32_t value)
{
    if (value == m_minValue)
        return;
    if (value > m_maxValue)
        throwRangeError(-2147483647, int64_t(m_maxValue) - 1);
    m_minValue = value;
    if (m_progress < value)
        m_progress = value;
    repaint();
}

void TCGauge::SetMaxValue(int32_t value)
{
    // A stored maximum of 0 reads the same as none stored at all.
    if (value == 0)
        return;
    if (value < m_minValue)
        throwRangeError(int64_t(m_minValue) + 1, 2147483647);
    m_maxValue = value;
    if (m_progress > value)
        m_progress = value;
    repaint();
}

void TCGauge::SeTCGaugeKind(TCGaugeKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    repaint();
}

void TCGauge::SetShowText(bool flag)
{
    if (flag == m_showText)
        return;
    m_showText = flag;
    repaint();
}

void TCGauge::SetBorderStyle(TFormBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    repaint();
}

void TCGauge::SetForeColor(TColor color)
{
    if (color == m_foreColor)
        return;
    m_foreColor = color;
    repaint();
}

void TCGauge::SetBackColor(TColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    repaint();
}

void TCGauge::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

const QList<QByteArray> &TCGauge::publishedProperties()
{
    static const QList<QByteArray> names = {
        "Align", "Anchors", "Color", "Constraints", "Enabled", "Kind", "ShowText",
        "Font", "BorderStyle", "ForeColor", "BackColor", "MinValue", "MaxValue",
        "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "Progress",
        "ShowHint", "Visible",
    };
    return names;
}

void TCGauge::applyStoredProperties(const StoredProperties &stored)
{
    const QList<QByteArray> &order = publishedProperties();
    StoredProperties sorted = stored;
    for (const auto &[name, value] : sorted) {
        // Only the published properties that mean something on this toolkit
        // are Qt properties; any other name is refused before anything changes.
        if (!order.contains(name) || metaObject()->indexOfProperty(name.constData()) < 0)
            throw Exception(formatText("Property %s does not exist", name.constData()));
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&order](const auto &a, const auto &b) {
        return order.indexOf(a.first) < order.indexOf(b.first);
    });
    for (const auto &[name, value] : sorted) {
        const QMetaProperty property = metaObject()->property(metaObject()->indexOfProperty(name.constData()));
        if (!property.write(this, value))
            throw Exception(formatText("Invalid property value for %s", name.constData()));
    }
}
