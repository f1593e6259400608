#pragma once

#include "widgets/TBltBitmap.h"
#include "widgets/TColor.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QWidget>

#include <cstdint>

// Shows how far Progress has moved between MinValue and MaxValue as a bar, a
// pie, a needle dial or bare text, with the whole percentage written over it.
// Opaque: each paint composes the whole rectangle off-screen and copies it
// once, so nothing behind it is ever erased. All of it runs on the
// user-interface thread.
class TCGauge : public QWidget
{
    Q_OBJECT
    // The published order: stored values are applied in this order.
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(TCGaugeKind Kind READ Kind WRITE SeTCGaugeKind)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Progress READ Progress WRITE SetProgress)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)

public:
    enum TCGaugeKind : uint8_t { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
    Q_ENUM(TCGaugeKind)
    // Only bsSingle draws anything: the one-pixel black frame.
    enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
    Q_ENUM(TFormBorderStyle)

    // A paint rectangle: right and bottom are exclusive.
    struct TRect
    {
        int left;
        int top;
        int right;
        int bottom;
    };

    using StoredProperties = QList<QPair<QByteArray, QVariant>>;

    explicit TCGauge(QWidget *owner = nullptr);
    ~TCGauge() override;

    int32_t MinValue() const { return m_minValue; }
    int32_t MaxValue() const { return m_maxValue; }
    int32_t Progress() const { return m_progress; }
    TCGaugeKind Kind() const { return m_kind; }
    bool ShowText() const { return m_showText; }
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    TColor ForeColor() const { return m_foreColor; }
    TColor BackColor() const { return m_backColor; }
    TColor Color() const { return m_color; }

    int32_t GetPercentDone() const;

    // Repaints only when the whole percentage changes.
    void SetProgress(int32_t value);
    // Always repaints, after whatever SetProgress did.
    void AddProgress(int32_t delta);
    // Both throw Exception "Value must be between %d and %d" on a range that
    // would be inverted, leaving every field as it was.
    void SetMinValue(int32_t value);
    void SetMaxValue(int32_t value);
    void SeTCGaugeKind(TCGaugeKind kind);
    void SetShowText(bool flag);
    void SetBorderStyle(TFormBorderStyle style);
    void SetForeColor(TColor color);
    void SetBackColor(TColor color);
    void SetColor(TColor color);

    // Applies values stored by property name in the published order, whatever
    // their order in the list, so a stored range is checked against the
    // limits the earlier properties left. Throws Exception on a name that is
    // not one of the gauge's Qt properties (before applying anything), or on
    // a value it cannot take or a range error (the properties applied before
    // that one stay applied).
    void applyStoredProperties(const StoredProperties &stored);
    static const QList<QByteArray> &publishedProperties();

protected:
    void paintEvent(QPaintEvent *event) override;
    void Paint();
    void PaintBackground(QImage &bitmap);
    void PaintAsNothing(QImage &bitmap, const TRect &R);
    void PaintAsBar(QImage &bitmap, const TRect &R);
    void PaintAsPie(QImage &bitmap, const TRect &R);
    void PaintAsNeedle(QImage &bitmap, const TRect &R);
    void PaintAsText(QImage &bitmap, const TRect &R);

private:
    int32_t m_minValue = 0;
    int32_t m_maxValue = 100;
    int32_t m_progress = 0;
    TCGaugeKind m_kind = gkHorizontalBar;
    bool m_showText = true;
    TFormBorderStyle m_borderStyle = bsSingle;
    TColor m_foreColor = clBlack;
    TColor m_backColor = clWhite;
    TColor m_color = clWindow;
    // The composition's bitmaps, kept between paints.
    TBltBitmap m_picture;
    TBltBitmap m_overlay;
    TBltBitmap m_textOverlay;
};
