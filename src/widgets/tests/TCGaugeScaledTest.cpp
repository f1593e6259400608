#include "GaugeTestSupport.h"

#include <QBackingStore>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The gauge composed on a denser target (a high-density station monitor
// under display scaling): the design's geometry in logical pixels, the text
// drawn with the target's own pixels.

struct Layout
{
    const char *what;
    QSize size;
    TCGauge::TCGaugeKind kind;
    TCGauge::TFormBorderStyle border;
    int32_t progress;
};

// Each logical pixel of the design becomes a uniform 2 by 2 block of the one
// colour it has at the design's density.
TEST(TCGaugeScaled, BarsAndFrameCoverTheirLogicalPixelsExactly)
{
    const QSize station(326, 25);
    const QSize square(100, 100);
    const Layout layouts[] = {
        {"fresh station gauge", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 0},
        {"station gauge at 1 %", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 1},
        {"station gauge at 50 %", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 50},
        {"station gauge at 100 %", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 100},
        {"no frame", station, TCGauge::gkHorizontalBar, TCGauge::bsNone, 50},
        {"vertical bar at 50 %", square, TCGauge::gkVerticalBar, TCGauge::bsSingle, 50},
        {"vertical bar without frame at 100 %", square, TCGauge::gkVerticalBar, TCGauge::bsNone, 100},
        {"text kind", station, TCGauge::gkText, TCGauge::bsSingle, 100},
    };
    for (const Layout &c : layouts) {
        TCGauge gauge;
        makeStationGauge(gauge);
        layOutBare(gauge, c.size, c.kind, c.border, c.progress);
        const QImage design = renderGauge(gauge);
        const QImage dense = renderGauge(gauge, 2);
        ASSERT_EQ(dense.size(), design.size() * 2) << c.what;
        int wrong = 0;
        for (int y = 0; y < dense.height(); ++y)
            for (int x = 0; x < dense.width(); ++x)
                if (pixelAt(dense, x, y) != pixelAt(design, x / 2, y / 2) && wrong++ < 3)
                    ADD_FAILURE() << c.what << ": device pixel " << x << "," << y << " is " << std::hex
                                  << pixelAt(dense, x, y) << ", not " << pixelAt(design, x / 2, y / 2);
    }
}

// A logical pixel of the design with its own colour all round it: away from
// every edge of the picture.
bool interior(const QImage &design, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!design.valid(x + dx, y + dy) || pixelAt(design, x + dx, y + dy) != pixelAt(design, x, y))
                return false;
    return true;
}

// Drawn with finer pixels, the dials' curves may run up to a logical pixel
// away from the design's staircase; everywhere else the picture is the
// design's, the frame included, and the lines keep the design's weight.
TEST(TCGaugeScaled, DialsFollowTheDesignsGeometry)
{
    const Layout layouts[] = {
        {"pie at 0 %", {100, 100}, TCGauge::gkPie, TCGauge::bsSingle, 0},
        {"pie at 25 %", {100, 100}, TCGauge::gkPie, TCGauge::bsSingle, 25},
        {"pie at 75 %", {100, 100}, TCGauge::gkPie, TCGauge::bsSingle, 75},
        {"pie without frame at 50 %", {100, 100}, TCGauge::gkPie, TCGauge::bsNone, 50},
        {"needle at 50 %", {100, 100}, TCGauge::gkNeedle, TCGauge::bsSingle, 50},
        {"needle at 100 %", {100, 100}, TCGauge::gkNeedle, TCGauge::bsSingle, 100},
        {"wide needle dial at 30 %", {160, 60}, TCGauge::gkNeedle, TCGauge::bsSingle, 30},
    };
    for (const Layout &c : layouts) {
        TCGauge gauge;
        gauge.SetForeColor(clBlue);
        gauge.SetColor(clSilver);
        layOutBare(gauge, c.size, c.kind, c.border, c.progress);
        const QImage design = renderGauge(gauge);
        const QImage dense = renderGauge(gauge, 2);
        int designBlue = 0;
        int denseBlue = 0;
        int wrong = 0;
        for (int y = 0; y < dense.height(); ++y) {
            for (int x = 0; x < dense.width(); ++x) {
                const QRgb shown = pixelAt(dense, x, y);
                const QRgb designed = pixelAt(design, x / 2, y / 2);
                ASSERT_NE(dense.pixel(x, y), untouched) << c.what << ": device pixel " << x << "," << y;
                if (shown != designed && interior(design, x / 2, y / 2) && wrong++ < 3)
                    ADD_FAILURE() << c.what << ": device pixel " << x << "," << y << " is " << std::hex << shown
                                  << ", not " << designed;
                denseBlue += shown == rgbOf(clBlue) ? 1 : 0;
                designBlue += designed == rgbOf(clBlue) ? 1 : 0;
            }
        }
        // Lines a device pixel thin would leave about half the blue.
        EXPECT_NEAR(denseBlue, designBlue, designBlue / 10 + 8) << c.what;
        // The frame exactly, wherever the design shows it (a needle at the
        // far end runs over it).
        for (int y = 0; y < dense.height(); ++y) {
            for (const int x : {0, 1, dense.width() - 2, dense.width() - 1}) {
                if (c.border == TCGauge::bsSingle && pixelAt(design, x / 2, y / 2) == rgbOf(clBlack)) {
                    ASSERT_EQ(pixelAt(dense, x, y), rgbOf(clBlack)) << c.what << ": frame at " << x << "," << y;
                }
            }
        }
    }
}

// Aligned 2 by 2 blocks of device pixels within `box` that hold more than
// one colour: none where a logical-size image was enlarged.
int mixedBlocks(const QImage &image, const QRect &box)
{
    int mixed = 0;
    for (int y = box.top() & ~1; y < box.bottom(); y += 2)
        for (int x = box.left() & ~1; x < box.right(); x += 2) {
            const QRgb first = pixelAt(image, x, y);
            mixed += pixelAt(image, x + 1, y) != first || pixelAt(image, x, y + 1) != first
                             || pixelAt(image, x + 1, y + 1) != first
                         ? 1
                         : 0;
        }
    return mixed;
}

struct TextCase
{
    qreal ratio;
    int32_t progress;
};

// The percentage is drawn with the target's pixels, finer than the design's,
// and every one of its pixels is still the exact complement of the picture
// beneath it.
TEST(TCGaugeScaled, TextUsesTheDevicePixelsAndStaysTheComplement)
{
    const TextCase cases[] = {{2, 0}, {2, 50}, {2, 100}, {1.5, 50}, {3, 50}};
    for (const TextCase &c : cases) {
        TCGauge gauge;
        makeStationGauge(gauge);
        gauge.SetProgress(c.progress);
        const TextOverPicture text = textOverPicture(gauge, c.ratio);
        ASSERT_FALSE(text.notComplement) << c.ratio << ", " << c.progress << "% at " << text.notComplement->x()
                                         << "," << text.notComplement->y();
        ASSERT_FALSE(text.box.isEmpty()) << c.ratio << ", " << c.progress << "%: no text";
        const QRect picture = text.shown.rect();
        const int frame = int(std::lround(c.ratio));
        EXPECT_TRUE(picture.adjusted(frame, frame, -frame, -frame).contains(text.box))
            << c.ratio << ", " << c.progress << "%: text outside the frame";
        EXPECT_LE(std::abs(text.box.center().x() - picture.width() / 2), 3 * c.ratio)
            << c.ratio << ", " << c.progress << "%: text not centred";
        // The 13-pixel design font, its cap height taking more device pixels.
        EXPECT_GE(text.box.height(), 8 * c.ratio) << c.ratio << ", " << c.progress << "%";
        if (c.ratio == 2) {
            EXPECT_GE(mixedBlocks(text.shown, text.box), 10) << c.progress << "%: text enlarged from the design's pixels";
        }
    }
}

// On the screen itself, at whatever density it has: the widgets_tests_scale2
// entry of the suite runs this with QT_SCALE_FACTOR=2, a high-density
// station monitor.
TEST(TCGaugeOnScreen, ComposedAtTheScreensDensity)
{
    TCGauge gauge;
    makeStationGauge(gauge);
    gauge.SetProgress(50);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    const qreal ratio = gauge.devicePixelRatioF();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        ASSERT_EQ(ratio, 2);
    }
    // The window's own pixels, as the backing store holds them after the
    // gauge painted itself there.
    gauge.repaint();
    QPaintDevice *store = gauge.backingStore() ? gauge.backingStore()->paintDevice() : nullptr;
    ASSERT_TRUE(store && store->devType() == QInternal::Image);
    const QImage shown = static_cast<QImage *>(store)->convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    const QImage rendered = renderGauge(gauge, ratio);
    ASSERT_EQ(shown.size(), rendered.size());
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (pixelAt(shown, x, y) != pixelAt(rendered, x, y) && wrong++ < 3)
                ADD_FAILURE() << "device pixel " << x << "," << y << " at ratio " << ratio;
    if (ratio == 2) {
        EXPECT_GE(mixedBlocks(shown, shown.rect()), 10) << "text enlarged from the design's pixels";
    }
}

} // namespace
