#pragma once

#include "widgets/TCGauge.h"

#include <QImage>
#include <QSet>

#include <optional>

// The station window's gauge: 326 by 25, blue bar, bold 13-pixel text.
void makeStationGauge(TCGauge &gauge);

// Lays the gauge out without its text, so that only the picture shows.
void layOutBare(TCGauge &gauge, QSize size, TCGauge::TCGaugeKind kind, TCGauge::TFormBorderStyle border,
                int32_t progress);

// Sets the range without tripping over the current one on the way.
void setRange(TCGauge &gauge, int32_t minValue, int32_t maxValue);

// What the gauge paints, over a background no paint of it ever leaves, into an
// image of the given pixel density (device pixels per logical pixel).
QImage renderGauge(TCGauge &gauge, qreal ratio = 1);
constexpr QRgb untouched = 0xFFFF00FF;

// What the percentage changes of the picture beneath it, found by rendering
// the gauge with and without its text.
struct TextOverPicture
{
    QImage shown;                       // with the text
    QRect box;                          // the pixels the text changed
    QSet<QRgb> colours;                 // what those pixels show, 0x00RRGGBB
    std::optional<QPoint> notComplement; // the first one that is not the exact complement of its picture
};
TextOverPicture textOverPicture(TCGauge &gauge, qreal ratio = 1);

// Colours as they land in the image, 0x00RRGGBB.
QRgb rgbOf(TColor color);
inline QRgb pixelAt(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }
