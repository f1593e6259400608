#include "app/TForm_About.h"

#include "app/Logo.h"
#include "app/PictureBox.h"
#include "common/Exception.h"

#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char kCaption[] = "Brisklon2 [Tolvik] ver 2.4.1";

TEST(AboutBox, showsTheNamesAndTheCaptionTextEachTimeItIsShown)
{
    for (int opening = 0; opening < 2; ++opening) {
        TForm_About about(nullptr, kCaption);
        EXPECT_TRUE(about.Label3->text().isEmpty());
        about.show();
        EXPECT_EQ(about.Label3->text(), kCaption);
        EXPECT_EQ(about.Label3->pos(), QPoint(12, 4));
        EXPECT_GE(about.Label3->width(), about.Label3->sizeHint().width());
        EXPECT_EQ(about.windowTitle(), "About");
        EXPECT_EQ(about.StaticText1->text(), "Tolvik Communication");
        EXPECT_EQ(about.Label2->text(), "Brisklon  Tool");
        EXPECT_TRUE(about.StaticText1->font().bold());
        EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(about.size(), QSize(371, 135));
        EXPECT_EQ(about.Panel1->geometry(), QRect(0, 0, 371, 105));
        EXPECT_EQ(about.Panel2->geometry(), QRect(0, 105, 371, 25));
        EXPECT_EQ(about.Panel2->palette().color(QPalette::Window), QColor(0, 0x80, 0xC0));
        EXPECT_EQ(about.Label3->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
}

TEST(AboutBox, theLogoIsShownWholeInAClippingBox)
{
    TForm_About about(nullptr, kCaption);
    EXPECT_EQ(about.Image1->geometry(), QRect(8, 8, 169, 73));
    EXPECT_EQ(about.Image1->picture().size(), QSize(172, 75));
}

// On a display that doubles every pixel the logo is drawn from the picture
// smoothly: where the picture changes sharply from one pixel to the next, the
// doubled pixels blend instead of repeating the picture's pixel four times.
TEST(AboutBox, theLogoIsScaledSmoothlyOnADoublingDisplay)
{
    TForm_About about(nullptr, kCaption);
    const QImage picture = logoImage().convertToFormat(QImage::Format_RGB32);
    QImage drawn(about.Image1->size() * 2, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(2);
    drawn.fill(Qt::white);
    about.Image1->render(&drawn);

    // Pairs of neighbours in the picture that differ sharply, and how many of
    // them come out as four equal pixels, as a pixel-by-pixel enlargement has it.
    int sharp = 0;
    int blocky = 0;
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    for (int y = 0; y < about.Image1->height(); ++y)
        for (int x = 0; x + 1 < about.Image1->width(); ++x) {
            if (distance(picture.pixel(x, y), picture.pixel(x + 1, y)) < 96)
                continue;
            ++sharp;
            const QRgb corner = drawn.pixel(2 * x + 1, 2 * y);
            blocky += corner == drawn.pixel(2 * x, 2 * y) && corner == drawn.pixel(2 * x, 2 * y + 1)
                      && corner == drawn.pixel(2 * x + 1, 2 * y + 1);
        }
    ASSERT_GT(sharp, 50);
    EXPECT_LT(blocky, sharp / 10) << blocky << " of " << sharp << " sharp changes drawn as blocks";
    // Unscaled from the top-left corner still: the picture's first pixel is
    // where it was.
    EXPECT_LT(distance(drawn.pixel(0, 0), picture.pixel(0, 0)), 24);
}

TEST(Logo, decodesThroughLibjpegToAColourPictureOf172By75)
{
    const QImage logo = logoImage();
    ASSERT_EQ(logo.size(), QSize(172, 75));
    bool coloured = false;
    for (int y = 0; y < logo.height() && !coloured; ++y)
        for (int x = 0; x < logo.width() && !coloured; ++x) {
            const QColor pixel = logo.pixelColor(x, y);
            coloured = pixel.red() != pixel.green() || pixel.green() != pixel.blue();
        }
    EXPECT_TRUE(coloured);
}

TEST(Logo, bytesThatAreNoJpegAreRefused)
{
    const unsigned char notAPicture[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    EXPECT_THROW(decodeJpeg(notAPicture, sizeof notAPicture), Exception);
    EXPECT_THROW(decodeJpeg(notAPicture, 0), Exception);
}

} // namespace
