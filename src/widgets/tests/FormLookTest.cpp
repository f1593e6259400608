/*
 * Checks that a teal caption set through setTextColor shows teal only while its widget is enabled,
 * and that a disabled widget falls back to the platform's disabled text colour. captioned builds a
 * push button or a label with the station font and teal text, grabbed renders it enabled or
 * disabled into an RGB32 image, and count tallies the pixels a predicate accepts. The second test
 * reads the widget's palette directly to confirm that only the Active and Inactive groups carry
 * the teal.
 */
#include "widgets/Fonts.h"
#include "widgets/FormLook.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Tinted towards teal: the caption's own pixels and their blend into the face.
bool tealish(QRgb pixel)
{
    // Green and blue must both exceed red by more than 16, so antialiased blends of teal into a
    // grey face still count, while neutral greys, whose three channels are equal, never do.
    return qGreen(pixel) - qRed(pixel) > 16 && qBlue(pixel) - qRed(pixel) > 16;
}

int count(const QImage &image, const std::function<bool(QRgb)> &wanted)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += wanted(image.pixel(x, y)) ? 1 : 0;
    return n;
}

QImage grabbed(QWidget &widget, bool enabled)
{
    widget.setEnabled(enabled);
    // setEnabled comes before grab so the picture shows the new state; converting to RGB32 makes
    // the exact pixel comparisons independent of the grab's native format.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The Start and Select buttons and the About box's labels, captioned in teal
// as the form design has them.
std::unique_ptr<QWidget> captioned(bool button)
{
    std::unique_ptr<QWidget> widget;
    if (button)
        widget = std::make_unique<QPushButton>(QStringLiteral("Start"));
    else
        widget = std::make_unique<QLabel>(QStringLiteral("Start"));
    widget->setFont(stationFont("Impact", 19, false));
    widget->resize(121, 41);
    setTextColor(widget.get(), clTeal);
    return widget;
}

TEST(FormLook, DisabledCaptionIsGreyedAndOnlyTheEnabledOneIsTeal)
{
    // Both widget types are run because the button paints with ButtonText and the label with
    // WindowText.
    for (const bool button : {true, false}) {
        const char *what = button ? "button" : "label";
        const auto widget = captioned(button);
        const QImage enabled = grabbed(*widget, true);
        const QImage disabled = grabbed(*widget, false);
        const QRgb teal = colorFromTColor(clTeal).rgb();
        // More than 20 exact-teal pixels means the solid strokes of the glyphs use the set colour,
        // not just their blended edges.
        EXPECT_GT(count(enabled, [teal](QRgb p) { return p == teal; }), 20) << what << ": enabled caption not teal";
        EXPECT_EQ(count(disabled, tealish), 0) << what << ": disabled caption still teal";
        const QRgb greyed = QApplication::palette(widget.get())
                                .color(QPalette::Disabled, button ? QPalette::ButtonText : QPalette::WindowText)
                                .rgb();
        // The disabled caption must use the platform's Disabled colour for the role this widget
        // paints its text with.
        EXPECT_GT(count(disabled, [greyed](QRgb p) { return p == greyed; }), 20)
            << what << ": disabled caption not in the platform's disabled text colour";
    }
}

TEST(FormLook, TextColourSetsTheEnabledGroupsAndLeavesDisabledToThePlatform)
{
    const auto widget = captioned(true);
    const QPalette platform = QApplication::palette(widget.get());
    const QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        EXPECT_EQ(palette.color(QPalette::Active, role), colorFromTColor(clTeal)) << role;
        EXPECT_EQ(palette.color(QPalette::Inactive, role), colorFromTColor(clTeal)) << role;
        // Disabled must equal the application palette's own disabled colour; the next check guards
        // against that colour happening to be teal, which would make this one prove nothing.
        EXPECT_EQ(palette.color(QPalette::Disabled, role), platform.color(QPalette::Disabled, role)) << role;
        EXPECT_NE(palette.color(QPalette::Disabled, role), colorFromTColor(clTeal)) << role;
    }
}

} // namespace
