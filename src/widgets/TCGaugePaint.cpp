#include "widgets/TCGauge.h"

#include "widgets/TBltBitmap.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using TRect = TCGauge::TRect;

QRect qtRect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// The device pixel where a logical coordinate of the design falls on an image
// composed at `ratio`.
int devicePixel(int logical, qreal ratio)
{
    return ratio == 1 ? logical : int(std::lround(logical * ratio));
}

// Straight into the pixels: a paint fills two or three rectangles, and a
// painter for each would cost more than the filling. R is in the design's
// logical pixels; on a denser image each of them covers its block of device
// pixels, so bars and the frame keep their places and proportions.
void fillRect(QImage &bitmap, const TRect &R, TColor color)
{
    const qreal ratio = bitmap.devicePixelRatio();
    const QRect area = qtRect(devicePixel(R.left, ratio), devicePixel(R.top, ratio), devicePixel(R.right, ratio),
                              devicePixel(R.bottom, ratio))
                           .intersected(bitmap.rect());
    if (area.isEmpty())
        return;
    const uint32_t pixel = colorFromTColor(color).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(reinterpret_cast<uint32_t *>(bitmap.scanLine(y)) + area.left(), area.width(), pixel);
}

// Combines an overlay into the image bit by bit; the top byte stays opaque.
void xorInto(QImage &image, const QImage &overlay)
{
    // Sizes read once: a dense image has four times the pixels to combine.
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        auto *target = reinterpret_cast<uint32_t *>(image.scanLine(y));
        const auto *source = reinterpret_cast<const uint32_t *>(overlay.constScanLine(y));
        for (int x = 0; x < width; ++x)
            target[x] ^= source[x] & 0x00FFFFFFu;
    }
}

// A thin, aliased pen: the outline touches exactly the pixels of its path.
QPen outlinePen(TColor color)
{
    QPen pen(colorFromTColor(color), 0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

struct Extent
{
    int W;
    int H;
};

// Inside a frame the dials measure one pixel more each way, so that their box
// ends on R's far edges with or without the frame.
Extent dialExtent(const TRect &R, bool framed)
{
    const int frame = framed ? 1 : 0;
    return Extent{R.right - R.left + frame, R.bottom - R.top + frame};
}

void startDial(QPainter &painter, TColor outline, TColor face)
{
    QPen pen = outlinePen(outline);
    // On a denser image the thinnest line would be a fraction of the design's
    // pixel: the outline keeps the weight of one logical pixel, stroked along
    // the middle of the pixels the design's outline covers, so that it covers
    // the same ones.
    if (painter.device()->devicePixelRatio() != 1) {
        pen.setWidth(1);
        painter.translate(0.5, 0.5);
    }
    painter.setPen(pen);
    painter.setBrush(colorFromTColor(face));
}

// The design's thin line covers the pixels from its first point up to, not
// including, its last. On a denser image the stroke startDial set up is also
// drawn back half a pixel along its direction, so that it covers the same
// stretch.
void drawSegment(QPainter &painter, QPoint from, QPoint to)
{
    if (painter.device()->devicePixelRatio() == 1 || from == to) {
        painter.drawLine(from, to);
        return;
    }
    const QLineF line(from, to);
    painter.drawLine(line.translated(-(line.p2() - line.p1()) / line.length() / 2));
}

// The ellipse inside the box (left, top, right, bottom), right and bottom
// exclusive, as the aliased painter strokes it.
QRectF ellipseBox(int left, int top, int right, int bottom)
{
    return QRectF(left, top, right - left - 1, bottom - top - 1);
}

// A filled sector of the ellipse inside that box, running counter-clockwise from the radial
// through (x1, y1) to the radial through (x2, y2); the same radial twice
// gives the whole ellipse.
void drawPie(QPainter &painter, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    const QRectF box = ellipseBox(left, top, right, bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QPointF centre = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    // The angles the painter takes are those of the ellipse's parameter, so
    // each radial's direction is scaled onto the unit circle first.
    const auto parameterAngle = [&](int x, int y) {
        return std::atan2(-(y - centre.y()) / ry, (x - centre.x()) / rx) * 180 / std::numbers::pi;
    };
    const double start = parameterAngle(x1, y1);
    double span = parameterAngle(x2, y2) - start;
    while (span <= 0)
        span += 360;
    painter.drawPie(box, int(std::lround(start * 16)), int(std::lround(span * 16)));
}

// The target's own density: the backing store's on the screen, an image's
// when the gauge is rendered into one.
qreal compositionRatio(QPainter &target)
{
    const QPaintEngine *engine = target.paintEngine();
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    return device ? device->devicePixelRatio() : target.device()->devicePixelRatio();
}

// Enough device pixels to cover `logical` ones.
int devicePixels(int logical, qreal ratio)
{
    return ratio == 1 ? logical : int(std::ceil(logical * ratio));
}

} // namespace

void TCGauge::paintEvent(QPaintEvent *)
{
    Paint();
}

void TCGauge::Paint()
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter target(this);
    // Composed at the pixel density of what it is painted into (the screen's,
    // under display scaling), its geometry in the design's logical pixels: an
    // image composed at the logical size and then enlarged shows blocky text.
    const qreal ratio = compositionRatio(target);
    // The bitmaps live from paint to paint: a dense gauge's are large enough
    // that allocating them anew each time costs more than painting them.
    TBltBitmap &A = m_picture;
    TBltBitmap &B = m_overlay;
    A.makeSized(QSize(devicePixels(width(), ratio), devicePixels(height(), ratio)), ratio);
    PaintBackground(A);
    TRect R{0, 0, width(), height()};
    if (m_borderStyle == bsSingle)
        R = TRect{R.left + 1, R.top + 1, R.right - 1, R.bottom - 1};
    B.makeLike(A);
    PaintBackground(B);
    switch (m_kind) {
    case gkText: PaintAsNothing(B, R); break;
    case gkHorizontalBar:
    case gkVerticalBar: PaintAsBar(B, R); break;
    case gkPie: PaintAsPie(B, R); break;
    case gkNeedle: PaintAsNeedle(B, R); break;
    }
    // A is black, so it takes B's picture, and the ring outside R that B's
    // picture leaves black becomes the frame.
    xorInto(A, B);
    if (m_showText)
        PaintAsText(A, R);
    target.drawImage(0, 0, A);
}

void TCGauge::PaintBackground(QImage &bitmap)
{
    bitmap.fill(Qt::black);
}

void TCGauge::PaintAsNothing(QImage &bitmap, const TRect &R)
{
    fillRect(bitmap, R, m_backColor);
}

void TCGauge::PaintAsBar(QImage &bitmap, const TRect &R)
{
    const int W = R.right - R.left + 1;
    const int H = R.bottom - R.top + 1;
    fillRect(bitmap, R, m_backColor);
    const int64_t percent = GetPercentDone();
    if (m_kind == gkHorizontalBar) {
        // The right edge is the fill value itself: inside the frame, 100 %
        // reaches exactly the frame's right-hand side.
        const int fill = int(std::min<int64_t>(percent * W / 100, W));
        if (fill > 0)
            fillRect(bitmap, TRect{R.left, R.top, fill, H}, m_foreColor);
    } else {
        // Capped one short, so that a full bar starts below the frame's top.
        const int fill = int(std::min<int64_t>(percent * H / 100, H - 1));
        fillRect(bitmap, TRect{R.left, H - fill, W, H}, m_foreColor);
    }
}

void TCGauge::PaintAsPie(QImage &bitmap, const TRect &R)
{
    const auto [W, H] = dialExtent(R, m_borderStyle == bsSingle);
    fillRect(bitmap, R, m_color);
    QPainter painter(&bitmap);
    startDial(painter, m_foreColor, m_backColor);
    painter.drawEllipse(ellipseBox(R.left, R.top, W, H));
    const int percent = GetPercentDone();
    if (percent > 0) {
        painter.setBrush(colorFromTColor(m_foreColor));
        const int mx = W / 2;
        const int my = H / 2;
        const double angle = std::numbers::pi * (percent * 0.02 + 0.5);
        drawPie(painter, R.left, R.top, W, H, int(std::floor(mx * (1 - std::cos(angle)))),
                int(std::floor(my * (1 - std::sin(angle)))), mx, 0);
    }
}

void TCGauge::PaintAsNeedle(QImage &bitmap, const TRect &R)
{
    const int X = R.left;
    const int Y = R.top;
    const auto [W, H] = dialExtent(R, m_borderStyle == bsSingle);
    fillRect(bitmap, R, m_color);
    QPainter painter(&bitmap);
    startDial(painter, m_foreColor, m_backColor);
    drawPie(painter, X, Y, W, 2 * H - 1, X + W, R.bottom - 1, X, R.bottom - 1);
    drawSegment(painter, QPoint(X, R.bottom), QPoint(X + W - 1, R.bottom));
    const int percent = GetPercentDone();
    if (percent > 0) {
        const int cx = width() / 2;
        const double angle = std::numbers::pi * percent * 0.01;
        drawSegment(painter, QPoint(cx, R.bottom - 1),
                    QPoint(int(std::floor(cx * (1 - std::cos(angle)))),
                           int(std::floor((R.bottom - 1) * (1 - std::sin(angle))))));
    }
}

void TCGauge::PaintAsText(QImage &bitmap, const TRect &R)
{
    const QString text = QString::number(GetPercentDone()) + QLatin1Char('%');
    TBltBitmap &C = m_textOverlay;
    C.makeLike(bitmap);
    PaintBackground(C);
    // Whole pixels only: a text pixel must be pure white to turn into the
    // exact complement of what lies beneath it. On a denser bitmap the
    // painter draws the glyphs at the device's size, with its own pixels;
    // positions stay in logical pixels.
    QFont textFont = font();
    textFont.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(textFont);
    const int x = (R.right - R.left + 1 - metrics.horizontalAdvance(text)) / 2;
    const int y = (R.bottom - R.top + 1 - metrics.height()) / 2;
    {
        QPainter painter(&C);
        painter.setFont(textFont);
        painter.setPen(Qt::white);
        painter.setClipRect(qtRect(R.left, R.top, R.right, R.bottom));
        painter.drawText(x, y + metrics.ascent(), text);
    }
    xorInto(bitmap, C);
}
