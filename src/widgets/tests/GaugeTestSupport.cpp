/*
 * Helpers shared by the gauge tests: they set a gauge up as the station window has it, strip it to
 * its bare picture, render it over a marker colour at a chosen pixel density, and diff renders
 * with and without text to isolate the percentage. textOverPicture builds on renderGauge and
 * leaves ShowText set to true when it returns.
 */
#include "GaugeTestSupport.h"

#include "widgets/Fonts.h"

void makeStationGauge(TCGauge &gauge)
{
    gauge.resize(326, 25);
    gauge.setFont(stationFont("MS Sans Serif", 13, true));
    gauge.SetForeColor(clBlue);
}

void layOutBare(TCGauge &gauge, QSize size, TCGauge::TCGaugeKind kind, TCGauge::TFormBorderStyle border,
                int32_t progress)
{
    gauge.resize(size);
    gauge.SeTCGaugeKind(kind);
    gauge.SetBorderStyle(border);
    gauge.SetShowText(false);
    gauge.SetProgress(progress);
}

void setRange(TCGauge &gauge, int32_t minValue, int32_t maxValue)
{
    // When the new minimum lies above the current maximum, setting it first would be refused as an
    // inverted range, so the maximum is raised first; otherwise the minimum goes first, e.g. from
    // 50..100 to 0..20, where setting the maximum 20 first would fall below the old minimum.
    if (minValue > gauge.MaxValue()) {
        gauge.SetMaxValue(maxValue);
        gauge.SetMinValue(minValue);
    } else {
        gauge.SetMinValue(minValue);
        gauge.SetMaxValue(maxValue);
    }
}

QImage renderGauge(TCGauge &gauge, qreal ratio)
{
    // The image size is in device pixels: the logical size times the ratio, e.g. 326 by 25 at 1.5
    // gives 489 by 38, since toSize rounds 37.5 up.
    QImage image((QSizeF(gauge.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Filling with untouched lets the tests spot any pixel the gauge's paint left alone.
    image.fill(untouched);
    gauge.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

TextOverPicture textOverPicture(TCGauge &gauge, qreal ratio)
{
    TextOverPicture text;
    text.shown = renderGauge(gauge, ratio);
    // The first render keeps the gauge's current ShowText, so callers leave the text on; the
    // second is the same picture without it.
    gauge.SetShowText(false);
    const QImage bare = renderGauge(gauge, ratio);
    gauge.SetShowText(true);
    for (int y = 0; y < bare.height(); ++y) {
        for (int x = 0; x < bare.width(); ++x) {
            const QRgb under = pixelAt(bare, x, y);
            const QRgb shown = pixelAt(text.shown, x, y);
            if (shown == under)
                continue;
            // XOR with 0xFFFFFF flips red, green and blue, e.g. the blue bar 0x0000FF gives yellow
            // 0xFFFF00; only the first pixel that breaks this rule is recorded.
            if (shown != (under ^ 0xFFFFFFu) && !text.notComplement)
                text.notComplement = QPoint(x, y);
            // The box grows to the bounding rectangle of every pixel the text changed.
            text.box |= QRect(x, y, 1, 1);
            text.colours.insert(shown);
        }
    }
    return text;
}

QRgb rgbOf(TColor color)
{
    // Alpha is masked off so the value compares directly with pixelAt's.
    return colorFromTColor(color).rgb() & 0xFFFFFFu;
}
