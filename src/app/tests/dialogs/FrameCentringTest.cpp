#include "app/FrameCentring.h"
#include "app/TForm_About.h"
#include "app/TForm_ReadMe.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kWaitMs = 5000;

// Twice a rectangle's centre, so that half pixels compare exactly.
QPoint doubledCentre(const QRect &r)
{
    return QPoint(2 * r.left() + r.width(), 2 * r.top() + r.height());
}

// Centred to the pixel: an odd difference of sizes leaves half a pixel over.
bool centredOn(const QRect &framed, const QRect &target)
{
    const QPoint off = doubledCentre(framed) - doubledCentre(target);
    return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

TEST(FrameCentring, theFramedWindowIsCentredWhateverTheFrame)
{
    const struct
    {
        QRect target;
        QSize client;
        QMargins frame;
        QPoint origin;
    } cases[] = {
        // The desktop, no window manager: the window itself is centred.
        {QRect(0, 0, 1024, 768), QSize(640, 505), QMargins(), QPoint(192, 131)},
        // A caption bar 20 high and a 5-pixel grip below push the area down
        // by half their difference.
        {QRect(0, 0, 1024, 768), QSize(640, 505), QMargins(1, 20, 1, 5), QPoint(192, 139)},
        // A dialog on a framed owner elsewhere on the desktop.
        {QRect(191, 119, 642, 530), QSize(371, 135), QMargins(1, 20, 1, 1), QPoint(326, 326)},
        {QRect(-300, 40, 100, 100), QSize(20, 10), QMargins(4, 26, 4, 4), QPoint(-260, 96)},
    };
    for (const auto &c : cases) {
        const QPoint origin = centredClientOrigin(c.target, c.client, c.frame);
        EXPECT_EQ(origin, c.origin) << c.target.x() << "," << c.target.y();
        const QRect framed = QRect(origin, c.client).marginsAdded(c.frame);
        EXPECT_TRUE(centredOn(framed, c.target));
    }
}

// A window framed otherwise than assumed is centred again once its frame is
// known, and only then.
TEST(FrameCentring, aFrameOtherThanAssumedIsCentredOnceKnown)
{
    const QRect target(100, 50, 600, 400);
    QWidget window;
    window.resize(201, 101);
    centreFrameOn(&window, [target] { return target; }, QMargins(0, 40, 0, 0));
    EXPECT_EQ(window.geometry().topLeft(), centredClientOrigin(target, window.size(), QMargins(0, 40, 0, 0)));
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frameMargins(&window).isNull(); }, kWaitMs));
    ASSERT_NE(frameMargins(&window), QMargins(0, 40, 0, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return centredOn(window.frameGeometry(), target); }, kWaitMs))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
}

TEST(FrameCentring, aboutAndReadMeOpenCentredOnTheirOwnersFrame)
{
    QWidget owner;
    owner.setGeometry(130, 90, 640, 505);
    owner.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frameMargins(&owner).isNull(); }, kWaitMs));
    QTemporaryDir startDirectory;
    QFile readme(startDirectory.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    TForm_About about(&owner, "caption");
    TForm_ReadMe readMe(&owner, startDirectory.path().toStdString());
    for (QDialog *window : {static_cast<QDialog *>(&about), static_cast<QDialog *>(&readMe)}) {
        window->show();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return centredOn(window->frameGeometry(), owner.frameGeometry()); }, kWaitMs))
            << window->windowTitle().toStdString() << " at " << window->frameGeometry().x() << ","
            << window->frameGeometry().y();
        window->hide();
    }
}

} // namespace
