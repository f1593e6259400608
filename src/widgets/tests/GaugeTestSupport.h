#pragma once

#include "widgets/TCGauge.h"

#include <QImage>

// The station window's gauge: 326 by 25, blue bar, bold 13-pixel text.
void makeStationGauge(TCGauge &gauge);

// Sets the range without tripping over the current one on the way.
void setRange(TCGauge &gauge, int32_t minValue, int32_t maxValue);

// What the gauge paints, over a background no paint of it ever leaves.
QImage renderGauge(TCGauge &gauge);
constexpr QRgb untouched = 0xFFFF00FF;

// Colours as they land in the image, 0x00RRGGBB.
QRgb rgbOf(TColor color);
inline QRgb pixelAt(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }
