#include "GaugeTestSupport.h"

#include "widgets/Fonts.h"

void makeStationGauge(TCGauge &gauge)
{
    gauge.resize(326, 25);
    gauge.setFont(stationFont("MS Sans Serif", 13, true));
    gauge.SetForeColor(clBlue);
}

void setRange(TCGauge &gauge, int32_t minValue, int32_t maxValue)
{
    if (minValue > gauge.MaxValue()) {
        gauge.SetMaxValue(maxValue);
        gauge.SetMinValue(minValue);
    } else {
        gauge.SetMinValue(minValue);
        gauge.SetMaxValue(maxValue);
    }
}

QImage renderGauge(TCGauge &gauge)
{
    QImage image(gauge.size(), QImage::Format_RGB32);
    image.fill(untouched);
    gauge.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QRgb rgbOf(TColor color)
{
    return colorFromTColor(color).rgb() & 0xFFFFFFu;
}
