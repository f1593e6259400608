/*
 * Checks the gauge's painted pixels at design density. Bar kinds are compared pixel by pixel
 * against an expected frame, bar rectangle and background; the text test uses textOverPicture to
 * show the percentage is drawn as the complement of the picture beneath; pie and needle kinds are
 * probed at chosen points. Every case builds a fresh gauge, so no state carries from one case to
 * the next.
 */
#include "GaugeTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct BarCase
{
    const char *what;
    QSize size;
    TCGauge::TCGaugeKind kind;
    TCGauge::TFormBorderStyle border;
    int32_t maxValue;
    int32_t progress;
    // The rectangle is given by inclusive corner points; an empty QRect means no pixel in
    // ForeColor at all.
    QRect bar; // the pixels in ForeColor; the rest inside the frame is BackColor
};

// The whole image: frame ring black, the bar blue, everything else white.
TEST(TCGaugePaint, BarsFillExactlyTheirShare)
{
    const QSize station(326, 25);
    const QSize square(100, 100);
    // The expected bars: a framed 50 % bar ends at column 161, an unframed one at 162; the framed
    // vertical bar at 50 % covers rows 50 to 98 of the inside, and the unframed one at 100 %
    // leaves row 0 in BackColor.
    const BarCase cases[] = {
        {"fresh station gauge", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 100, 0, QRect()},
        {"station gauge at 1 %: right edge 3", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 100, 1,
         QRect(QPoint(1, 1), QPoint(2, 23))},
        {"station gauge at 50 %: right edge 162", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 100, 50,
         QRect(QPoint(1, 1), QPoint(161, 23))},
        {"station gauge at 100 %: the whole inside", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 100, 100,
         QRect(QPoint(1, 1), QPoint(324, 23))},
        {"a third of 0..3", station, TCGauge::gkHorizontalBar, TCGauge::bsSingle, 3, 1,
         QRect(QPoint(1, 1), QPoint(106, 23))},
        {"no frame: the bar starts at the edge", station, TCGauge::gkHorizontalBar, TCGauge::bsNone, 100, 50,
         QRect(QPoint(0, 0), QPoint(162, 24))},
        {"other border styles draw no frame either", station, TCGauge::gkHorizontalBar, TCGauge::bsDialog, 100, 50,
         QRect(QPoint(0, 0), QPoint(162, 24))},
        {"vertical bar at 50 % grows from the bottom", square, TCGauge::gkVerticalBar, TCGauge::bsSingle, 100, 50,
         QRect(QPoint(1, 50), QPoint(98, 98))},
        {"vertical bar at 100 %: the whole inside", square, TCGauge::gkVerticalBar, TCGauge::bsSingle, 100, 100,
         QRect(QPoint(1, 1), QPoint(98, 98))},
        {"vertical bar without frame stops one row short", square, TCGauge::gkVerticalBar, TCGauge::bsNone, 100, 100,
         QRect(QPoint(0, 1), QPoint(99, 99))},
        {"text kind shows no bar", station, TCGauge::gkText, TCGauge::bsSingle, 100, 100, QRect()},
    };
    for (const BarCase &c : cases) {
        TCGauge gauge;
        makeStationGauge(gauge);
        // Set before layOutBare applies the progress, so the progress is taken against the case's
        // range rather than being clamped by a smaller maximum arriving later.
        gauge.SetMaxValue(c.maxValue);
        layOutBare(gauge, c.size, c.kind, c.border, c.progress);
        const QImage image = renderGauge(gauge);
        // Only bsSingle draws the one-pixel black ring; for bsNone and bsDialog the whole image
        // counts as inside.
        const bool framed = c.border == TCGauge::bsSingle;
        const QRect inside = framed ? image.rect().adjusted(1, 1, -1, -1) : image.rect();
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb expected = !inside.contains(x, y) ? rgbOf(clBlack)
                                      : c.bar.contains(x, y) ? rgbOf(clBlue)
                                                             : rgbOf(clWhite);
                // wrong++ < 3 limits the report to the first three bad pixels of each case while
                // the loop still checks them all.
                if (pixelAt(image, x, y) != expected && wrong++ < 3)
                    ADD_FAILURE() << c.what << ": pixel " << x << "," << y << " is " << std::hex
                                  << pixelAt(image, x, y) << ", not " << expected;
            }
        }
    }
}

// Each text pixel is the complement of what lies beneath it, so the digits
// read yellow over the blue bar and black over the white remainder.
TEST(TCGaugePaint, TextIsTheComplementOfThePictureBeneath)
{
    struct TextCase
    {
        int32_t progress;
        bool overBar;
        bool overBack;
    };
    // At 0 % the text lies over white only, at 100 % over the bar only, and at 50 % the centred
    // digits straddle the bar's edge, so both complements appear.
    const TextCase cases[] = {{0, false, true}, {50, true, true}, {100, true, false}};
    for (const TextCase &c : cases) {
        TCGauge gauge;
        makeStationGauge(gauge);
        gauge.SetProgress(c.progress);
        const TextOverPicture text = textOverPicture(gauge);
        // The message, which dereferences notComplement, is only streamed when the assertion
        // fails, that is when the optional holds a point.
        ASSERT_FALSE(text.notComplement) << c.progress << "% at " << text.notComplement->x() << ","
                                         << text.notComplement->y();
        ASSERT_FALSE(text.box.isEmpty()) << c.progress << "%: no text";
        // QRect(1, 1, 324, 23) is the inside of the 326 by 25 frame.
        EXPECT_TRUE(QRect(1, 1, 324, 23).contains(text.box)) << c.progress << "%: text outside the frame";
        // Column 162 is the horizontal centre of the 326-pixel width; three pixels of slack allow
        // for the glyph widths.
        EXPECT_LE(std::abs(text.box.center().x() - 162), 3) << c.progress << "%: text not centred";
        EXPECT_EQ(text.colours.contains(rgbOf(clYellow)), c.overBar) << c.progress << "%";
        EXPECT_EQ(text.colours.contains(rgbOf(clBlack)), c.overBack) << c.progress << "%";
    }
}

TEST(TCGaugePaint, TextIsClippedInsideTheFrame)
{
    TCGauge gauge;
    // A 40-point font in a 12 by 8 gauge is far larger than the space, so any glyph spilling past
    // the inside would break the black frame rows checked below.
    gauge.resize(12, 8);
    gauge.setFont(QFont(gauge.font().family(), 40));
    gauge.SetProgress(100);
    const QImage image = renderGauge(gauge);
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_EQ(pixelAt(image, x, 0), rgbOf(clBlack)) << x;
        EXPECT_EQ(pixelAt(image, x, image.height() - 1), rgbOf(clBlack)) << x;
    }
}

struct DialCase
{
    const char *what;
    TCGauge::TCGaugeKind kind;
    int32_t progress;
    QPoint point;
    TColor expected;
};

// Pie and needle on a framed 100 by 100 gauge with a silver surround.
TEST(TCGaugePaint, PieAndNeedleFollowThePercentage)
{
    // On the 100 by 100 gauge centred at 50,50, the point 70,30 is upper right and 30,70 lower
    // left; the expected colours have the pie fill clockwise from twelve o'clock, and 3,3 lies
    // outside the disc in the surround.
    const DialCase cases[] = {
        {"pie surround", TCGauge::gkPie, 25, {3, 3}, clSilver},
        {"pie at 0 %: empty", TCGauge::gkPie, 0, {70, 30}, clWhite},
        {"pie at 25 %: upper right filled", TCGauge::gkPie, 25, {70, 30}, clBlue},
        {"pie at 25 %: upper left empty", TCGauge::gkPie, 25, {30, 30}, clWhite},
        {"pie at 25 %: lower right empty", TCGauge::gkPie, 25, {70, 70}, clWhite},
        {"pie at 50 %: lower right filled", TCGauge::gkPie, 50, {70, 70}, clBlue},
        {"pie at 50 %: lower left empty", TCGauge::gkPie, 50, {30, 70}, clWhite},
        {"pie at 75 %: lower left filled", TCGauge::gkPie, 75, {30, 70}, clBlue},
        {"pie at 75 %: upper left empty", TCGauge::gkPie, 75, {30, 30}, clWhite},
        {"pie at 100 %: the whole disc", TCGauge::gkPie, 100, {30, 30}, clBlue},
        {"dial surround", TCGauge::gkNeedle, 50, {3, 3}, clSilver},
        {"dial face", TCGauge::gkNeedle, 0, {50, 50}, clWhite},
        {"needle at 50 % points up", TCGauge::gkNeedle, 50, {49, 5}, clBlue},
        {"needle at 50 % only there", TCGauge::gkNeedle, 50, {45, 50}, clWhite},
        {"needle at 100 % lies right", TCGauge::gkNeedle, 100, {80, 97}, clBlue},
        {"needle at 100 % not left", TCGauge::gkNeedle, 100, {20, 97}, clWhite},
    };
    for (const DialCase &c : cases) {
        TCGauge gauge;
        gauge.SetForeColor(clBlue);
        // SetColor gives the surround outside the dial, separate from the white face inside it.
        gauge.SetColor(clSilver);
        gauge.SeTCGaugeKind(c.kind);
        gauge.SetShowText(false);
        gauge.SetProgress(c.progress);
        const QImage image = renderGauge(gauge);
        EXPECT_EQ(pixelAt(image, c.point.x(), c.point.y()), rgbOf(c.expected)) << c.what;
        // 0,50 lies on the frame's left edge, halfway down.
        EXPECT_EQ(pixelAt(image, 0, 50), rgbOf(clBlack)) << c.what << ": frame";
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_NE(image.pixel(x, y), untouched) << c.what << ": pixel " << x << "," << y << " left unpainted";
    }
}

} // namespace
