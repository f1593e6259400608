/*
 * Checks that colorFromTColor reads the low byte as red and the third as blue and takes system
 * colours from the application palette, and that stationFont maps form face names to installed
 * families at the requested pixel size and weight.
 */
#include "widgets/Fonts.h"
#include "widgets/TColor.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(TColor, ValuesAreBlueGreenRedAndSystemColoursComeFromThePalette)
{
    const QPalette palette = QGuiApplication::palette();
    const struct
    {
        TColor value;
        QColor expected;
    } cases[] = {
        {clBlue, QColor(0, 0, 255)},
        {clRed, QColor(255, 0, 0)},
        {clLime, QColor(0, 255, 0)},
        {clTeal, QColor(0, 128, 128)},
        {clSilver, QColor(192, 192, 192)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {clWindow, palette.color(QPalette::Base)},
        {clBtnFace, palette.color(QPalette::Button)},
        {clHighlightText, palette.color(QPalette::HighlightedText)},
        {clWindowText, palette.color(QPalette::WindowText)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(colorFromTColor(c.value), c.expected) << std::hex << c.value;
}

TEST(Fonts, FormFacesResolveToInstalledFonts)
{
    const struct
    {
        const char *face;
        const char *family;
    } cases[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"Verdana", "DejaVu Sans"},
        {"Impact", "DejaVu Sans Condensed"},
    };
    // QFontInfo reports the font actually matched, so the family check fails whenever the expected
    // substitute is not installed.
    for (const auto &c : cases) {
        const QFontInfo info(stationFont(c.face, 13, true));
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.face;
        EXPECT_EQ(info.pixelSize(), 13) << c.face;
        EXPECT_TRUE(info.bold()) << c.face;
    }
}

} // namespace
