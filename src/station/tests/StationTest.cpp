/*
 * Checks the station window against what a job and an operator do to it. The window's name picks
 * its fixture, and the controls, caption font and size are checked against the window's own
 * layout. System commands leave the window where it is. Reports from two job threads arrive
 * complete and in order, and log lines wrap and show a folder's bytes either way they are encoded.
 * The StationStart tests press Start to run a real job through the linked library, with a
 * temporary working directory that holds no handset folder.
 */
#include "station/TForm_Child.h"

#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/TThreadFmt.h"
#include "widgets/TCGauge.h"
#include "widgets/TColor.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

// The upper bound for each qWaitFor on a change that a job posts across threads.
constexpr int kWaitMs = 10000;

// A station window inside an area, shown, as the main window makes it.
struct Station
{
    // Registers the window as its fixture's display in the fixture table, so a job on that fixture
    // reports to it.
    explicit Station(const char *name = "Fix1")
    {
        window = new TForm_Child(&area, QString::fromLatin1(name));
        area.addSubWindow(window, Qt::FramelessWindowHint);
        area.resize(700, 500);
        area.show();
        window->show();
        fixtureTable()[window->fixtureIndex()].station = window;
    }
    ~Station()
    {
        // Runs before the area member destroys the child window, so the row is cleared while the
        // window still exists and no later job reports to a destroyed window.
        fixtureTable()[window->fixtureIndex()].station = nullptr;
    }

    QMdiArea area;
    TForm_Child *window;
};

QColor panelColour(const TForm_Child &station)
{
    // The verdict colour is read from the panel's Window palette role.
    return station.Panel_Msg->palette().color(QPalette::Window);
}

} // namespace

TEST(StationWindow, TheNameChoosesTheFixture)
{
    // "Fix3" and the empty name both fall back to index 0.
    const struct { const char *name; int index; } cases[] = {{"Fix1", 0}, {"Fix2", 1}, {"Fix3", 0}, {"", 0}};
    for (const auto &c : cases) {
        TForm_Child window(nullptr, QString::fromLatin1(c.name));
        EXPECT_EQ(window.fixtureIndex(), c.index) << c.name;
    }
}

TEST(StationWindow, ControlsAreLaidOutAsDesigned)
{
    Station station;
    TForm_Child &w = *station.window;
    // With a width of 316 each band is stretched across: the title takes 0–41, the log 41–250
    // (41+209), the gauge 250–275 and the verdict 275–316; the Start button keeps its own fixed
    // rectangle.
    w.setGeometry(0, 0, 316, 412);
    EXPECT_EQ(w.Panel_Title->geometry(), QRect(0, 0, 316, 41));
    EXPECT_EQ(w.Memo_Proc->geometry(), QRect(0, 41, 316, 209));
    EXPECT_EQ(w.CGauge->geometry(), QRect(0, 250, 316, 25));
    EXPECT_EQ(w.Panel_Msg->geometry(), QRect(0, 275, 316, 41));
    EXPECT_EQ(w.BitBtn_Start->geometry(), QRect(96, 336, 121, 41));
    EXPECT_EQ(w.BitBtn_Start->text(), QStringLiteral("Start"));
    EXPECT_FALSE(w.BitBtn_Start->isEnabled());
    EXPECT_TRUE(w.Label_Comport->text().isEmpty());
    EXPECT_TRUE(w.Memo_Proc->isReadOnly());
    EXPECT_EQ(w.CGauge->MinValue(), 0);
    EXPECT_EQ(w.CGauge->MaxValue(), 100);
}

// The caption's face is a heavy condensed one: its stand-in is bold and
// condensed, and every caption a job shows still fits the button.
TEST(StationWindow, TheStartCaptionIsHeavyAndCondensedAndEveryCaptionFits)
{
    Station station;
    const QPushButton &start = *station.window->BitBtn_Start;
    const QFontInfo face(start.font());
    EXPECT_EQ(face.family(), QStringLiteral("DejaVu Sans Condensed"));
    EXPECT_GE(face.weight(), int(QFont::Bold));
    EXPECT_EQ(face.pixelSize(), 19);
    const QFontMetrics metrics(start.font());
    // Each caption must fit in 121 − 8 = 113 pixels.
    for (const char *caption : {"Start", "Disconnect", "Working"})
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(caption)), start.width() - 8) << caption;
}

TEST(StationWindow, SystemCommandsLeaveTheWindowWhereItIs)
{
    Station station;
    TForm_Child &w = *station.window;
    w.setGeometry(0, 0, 316, 412);
    const QRect before = w.geometry();

    // The close event is ignored, Ctrl+F4 is swallowed as a close shortcut, and a minimise or
    // maximise is undone in changeEvent, so the geometry never changes and the area still holds
    // exactly one subwindow.
    QCloseEvent close;
    QCoreApplication::sendEvent(&w, &close);
    QTest::keyClick(&w, Qt::Key_F4, Qt::ControlModifier);
    w.showMinimized();
    EXPECT_EQ(w.geometry(), before) << "min";
    w.showMaximized();
    EXPECT_EQ(w.geometry(), before) << "max";
    QCoreApplication::processEvents();

    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    EXPECT_EQ(w.geometry(), before);
    EXPECT_EQ(station.area.subWindowList().size(), 1);
}

// Two jobs' threads report at once, each to its own window: every window sees
// its own calls, all of them, in the order they were made.
TEST(StationWindow, ReportsFromTwoThreadsArriveInOrder)
{
    Station first("Fix1");
    Station second("Fix2");
    constexpr int kLines = 200;
    // Every call is queued onto the UI thread. SetGauge(10) is followed by 200 steps of 1, but a
    // step adds only while the progress is below 100 − 10, so after 80 steps the gauge stays at
    // 90.
    auto report = [](StationDisplay *display) {
        display->ResetDisplay();
        display->SetGauge(10);
        for (int i = 0; i < kLines; ++i) {
            display->AddLog(std::to_string(i));
            display->StepGauge(1);
        }
        display->ShowVerdict("OK", 1);
        display->SetStartCaption("Done");
    };
    std::thread a(report, first.window);
    std::thread b(report, second.window);
    a.join();
    b.join();

    for (TForm_Child *w : {first.window, second.window}) {
        // "Done" is the last call posted, and posted changes land in order, so once it shows every
        // earlier line and step has been applied.
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->BitBtn_Start->text() == QLatin1String("Done"); }, kWaitMs));
        const QStringList lines = w->Memo_Proc->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), kLines);
        for (int i = 0; i < kLines; ++i)
            ASSERT_EQ(lines[i], QString::number(i));
        // Steps stop adding once the gauge reached MaxValue - 10.
        EXPECT_EQ(w->CGauge->Progress(), 90);
        EXPECT_EQ(w->Panel_Msg->text(), QStringLiteral("OK"));
        EXPECT_EQ(panelColour(*w), colorFromTColor(clLime));
    }
}

TEST(StationWindow, VerdictAndGaugeOperations)
{
    Station station;
    TForm_Child &w = *station.window;
    // Called on the UI thread, so each change applies at once; 999 maps to MaxValue, which is 100.
    w.SetGauge(999);
    EXPECT_EQ(w.CGauge->Progress(), 100);
    w.ShowVerdict("FAIL", -1);
    EXPECT_EQ(panelColour(w), colorFromTColor(clRed));
    EXPECT_EQ(w.Panel_Msg->text(), QStringLiteral("FAIL"));
    w.AddLog("line");
    w.ResetDisplay();
    EXPECT_EQ(w.CGauge->Progress(), 0);
    EXPECT_TRUE(w.Memo_Proc->toPlainText().isEmpty());
    EXPECT_TRUE(w.Panel_Msg->text().isEmpty());
    EXPECT_EQ(panelColour(w), colorFromTColor(clBtnFace));
}

// A long custom-folder line wraps at the window's edge; no horizontal scroll
// bar comes to cover the last visible line. Folder names are cfg.ini's bytes,
// shown as UTF-8 where they are, otherwise in the Western code page.
TEST(StationWindow, LogLinesWrapAndShowTheFoldersBytes)
{
    Station station;
    TForm_Child &w = *station.window;
    w.setGeometry(0, 0, 316, 412);
    // 200 x's cannot fit in 316 pixels, so the first block must lay out over more than one line.
    const std::string folder = "--->Delete File[D:\\" + std::string(200, 'x') + "]";
    w.AddLog(folder);
    w.AddLog("--->Delete File[D:\\Sch\xE9ma]");
    w.AddLog("--->Delete File[D:\\Sch\xC3\xA9ma]");
    QCoreApplication::processEvents();

    EXPECT_FALSE(w.Memo_Proc->horizontalScrollBar()->isVisible());
    const QTextBlock first = w.Memo_Proc->document()->firstBlock();
    ASSERT_NE(first.layout(), nullptr);
    EXPECT_GT(first.layout()->lineCount(), 1);
    const QStringList lines = w.Memo_Proc->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    // The Windows-1252 byte E9 and the UTF-8 pair C3 A9 both show as é.
    EXPECT_EQ(lines[1], QStringLiteral("--->Delete File[D:\\Sch\u00E9ma]"));
    EXPECT_EQ(lines[2], lines[1]);
}

// Start presses run a real job on the shipped library; its handset folder is
// not plugged in, so the job waits in the connect until the operator gives up.
class StationStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        // The temporary directory has no handset folder, so the job waits in the connect; COM port
        // 9 is the "uart 9" in the log.
        QDir::setCurrent(m_dir.path());
        FixtureRow &row = fixtureTable()[0];
        linkedDevApi().DevAcquireHandle(&row.deviceHandle);
        ASSERT_EQ(linkedDevApi().DevInit(row.deviceHandle, 0), 0);
        row.comPort = 9;
    }
    void TearDown() override
    {
        // Abandons and waits for every job before the handle is released and the directory
        // restored, so no job outlives either.
        TThreadFmt::abandonAll();
        TThreadFmt::waitAll();
        linkedDevApi().DevReleaseHandle(&fixtureTable()[0].deviceHandle);
        QDir::setCurrent(m_oldDir);
    }

    QTemporaryDir m_dir;
    QString m_oldDir;
};

TEST_F(StationStart, APressDuringTheConnectGivesUp)
{
    Station station;
    TForm_Child &w = *station.window;
    w.BitBtn_Start->setEnabled(true);
    QTest::mouseClick(w.BitBtn_Start, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.BitBtn_Start->text() == QLatin1String("Disconnect"); }, kWaitMs));
    EXPECT_EQ(w.Memo_Proc->toPlainText(), QStringLiteral("Waitting Enter Meta [uart 9]:"));

    // The caption is no longer Start, so this press only writes the stop value. The library gives
    // up the connect, and the job ends with a red FAIL, a full gauge and a Start caption.
    QTest::mouseClick(w.BitBtn_Start, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.BitBtn_Start->text() == QLatin1String("Start"); }, kWaitMs));
    EXPECT_EQ(w.Memo_Proc->toPlainText(), QStringLiteral("Waitting Enter Meta [uart 9]:\nOperation Fail"));
    EXPECT_EQ(w.Panel_Msg->text(), QStringLiteral("FAIL"));
    EXPECT_EQ(panelColour(w), colorFromTColor(clRed));
    EXPECT_EQ(w.CGauge->Progress(), 100);
}

TEST_F(StationStart, ASecondPressBeforeTheCaptionChangesStartsNothing)
{
    Station station;
    TForm_Child &w = *station.window;
    w.BitBtn_Start->setEnabled(true);
    // Both presses land before the job's first caption change is applied.
    w.BitBtn_StartClick();
    w.BitBtn_StartClick();
    EXPECT_TRUE(TThreadFmt::isRunning(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.BitBtn_Start->text() == QLatin1String("Disconnect"); }, kWaitMs));
    EXPECT_EQ(w.Memo_Proc->toPlainText().count(QStringLiteral("Waitting")), 1);
}

TEST(StationWindow, APressWhileWorkingOnlyWritesTheStopValue)
{
    Station station;
    TForm_Child &w = *station.window;
    w.BitBtn_Start->setEnabled(true);
    // Applied at once on the UI thread, so the press sees a caption other than Start and only
    // stores the stop value.
    w.SetStartCaption("Working");
    w.AddLog("Enter Meta OK");
    FixtureRow &row = fixtureTable()[0];
    // Cleared first so that the store is what this test sees, and cleared again at the end so the
    // row is back at 0 for later tests.
    row.stopFlag.store(0);

    QTest::mouseClick(w.BitBtn_Start, Qt::LeftButton);

    EXPECT_EQ(row.stopFlag.load(), DEV_STOP_VALUE);
    EXPECT_FALSE(TThreadFmt::isRunning(0));
    EXPECT_EQ(w.BitBtn_Start->text(), QStringLiteral("Working"));
    EXPECT_EQ(w.Memo_Proc->toPlainText(), QStringLiteral("Enter Meta OK"));
    row.stopFlag.store(0);
}
