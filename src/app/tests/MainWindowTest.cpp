/*
 * Tests the main window and the program run. Each test writes a cfg.ini into a fresh temporary
 * directory, which it makes current, then builds TForm_Main or calls runProgram over a device
 * table whose acquire, init and release calls are recorded in g_log. It then checks the combo box,
 * the station windows, the rewritten config, the message boxes and the order of the handle calls.
 * Before each test the fixture resets the log, scheme and record setting; after each it clears the
 * global fixture table's station pointers, restores the directory, reopens the job tracker and
 * runs the event loop once. Helpers answer modal dialogs from a polling timer and run a process of
 * a fixed name, to check whether the close sequence ends it.
 */
#include "app/AppState.h"
#include "app/RunProgram.h"
#include "app/TForm_About.h"
#include "app/TForm_ComCfg.h"
#include "app/TForm_Main.h"
#include "app/TForm_ReadMe.h"

#include "ModalBoxCatcher.h"
#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/JobTracker.h"
#include "job/TThreadFmt.h"
#include "station/TForm_Child.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The device-mode operations the main window makes, recorded; DevInit answers
// from a table the test sets.
struct HandleLog
{
    // Each call is stored as text such as "acquire 100", so a test can compare the whole sequence
    // at once.
    std::vector<std::string> calls;
    // Handles are handed out from 100 upward, so the two fixtures get 100 and 101; fakeInit
    // indexes initResult by handle minus 100, so only those two handles may reach it.
    int32_t nextHandle = 100;
    // DevInit's answer per fixture, index 0 for handle 100; a nonzero value marks that fixture's
    // device as not ready.
    int32_t initResult[2] = {0, 0};
} g_log;

// Writes the next handle, logs it and reports success.
int32_t fakeAcquire(int32_t *handle)
{
    *handle = g_log.nextHandle++;
    g_log.calls.push_back("acquire " + std::to_string(*handle));
    return 0;
}
int32_t fakeInit(int32_t handle, int32_t reserved)
{
    g_log.calls.push_back("init " + std::to_string(handle) + " " + std::to_string(reserved));
    // For example, handle 101 answers with initResult[1].
    return g_log.initResult[handle - 100];
}
// Logs the handle before zeroing it, so the log shows which handle was given back.
int32_t fakeRelease(int32_t *handle)
{
    g_log.calls.push_back("release " + std::to_string(*handle));
    *handle = 0;
    return 0;
}

// Starts from the linked table so every other entry stays the library's own; only the three handle
// calls are recorded.
DevApi fakeApi()
{
    DevApi api = linkedDevApi();
    api.DevAcquireHandle = fakeAcquire;
    api.DevInit = fakeInit;
    api.DevReleaseHandle = fakeRelease;
    return api;
}

// Selected=1 picks SchemeB at first show; fixture 1 is disabled and fixture 2 is enabled on COM 7;
// SchemeA has two custom folders and DelCustomF=1.
const char *const kTwoSchemes =
    "[comm]\nSelected=1\nselectlist=SchemeA,SchemeB\n"
    "[f1_setting]\nenable=0\ncom=3\n"
    "[f2_setting]\nenable=1\ncom=7\n"
    "[SchemeA]\nSysFPath=X:\\sys\nCustomFPath=X:\\user1,X:\\user2\nDelSysFPrefix=abc\nDelCustomF=1\n"
    "[SchemeB]\nSysFPath=Y:\\sys\nCustomFPath=X:\\user1\nDelSysFPrefix=tmp\n";

class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the temporary directory the config would be written to the wrong place.
        ASSERT_TRUE(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        // The form reads cfg.ini relative to the start directory, which FirstShow checks equals
        // this path.
        QDir::setCurrent(m_dir.path());
        // A fresh log restarts handles at 100, which fakeInit's table indexing needs.
        g_log = HandleLog();
        m_api = fakeApi();
        // The scheme and record setting are process-wide and would carry one test's selection into
        // the next.
        theScheme() = Scheme();
        theRecordSetting() = RecordSetting();
    }
    void TearDown() override
    {
        // The table is global; clearing its station pointers keeps this test's windows from being
        // seen by the next.
        for (int i = 0; i < kFixtureCount; ++i)
            fixtureTable()[i].station = nullptr;
        QDir::setCurrent(m_oldDir);
        // A test that ended the program left its jobs shut down and the
        // application asked to exit: the next test is a fresh run of the tool.
        JobTracker::instance().reopen();
        // exec returns at the queued exit(0) after delivering whatever this test left posted.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // Writes raw bytes with no conversion, so a test controls the exact encoding; a failed ASSERT
    // here leaves only this helper.
    void writeCfg(const char *text)
    {
        QFile file(m_dir.filePath(QStringLiteral("cfg.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Gives an empty array when the file cannot be opened.
    QByteArray readCfg() const
    {
        QFile file(m_dir.filePath(QStringLiteral("cfg.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Valid only once the form has created the stations.
    TForm_Child *station(int i) const { return static_cast<TForm_Child *>(fixtureTable()[i].station); }

    QTemporaryDir m_dir;
    QString m_oldDir;
    DevApi m_api;
};

} // namespace

// Handles are acquired in the constructor, before show; the version suffix joins the title only at
// show, and Selected=1 makes index 1 current.
TEST_F(MainWindow, FirstShowFillsTheChoiceAndPlacesTheStations)
{
    writeCfg(kTwoSchemes);
    TForm_Main form(m_api);
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"acquire 100", "acquire 101"}));
    EXPECT_EQ(fixtureTable()[0].deviceHandle, 100);
    EXPECT_EQ(fixtureTable()[1].deviceHandle, 101);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brisklon2"));
    form.show();

    ASSERT_EQ(form.ComboBox_Select->count(), 2);
    EXPECT_EQ(form.ComboBox_Select->itemText(0), QStringLiteral("SchemeA"));
    EXPECT_EQ(form.ComboBox_Select->currentIndex(), 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brisklon2 [Tolvik] ver 2.4.1"));
    EXPECT_EQ(station(0)->windowTitle(), QStringLiteral("Fix1"));
    EXPECT_EQ(station(1)->windowTitle(), QStringLiteral("Fix2"));
    EXPECT_EQ(station(0)->geometry(), QRect(0, 0, 316, 412));
    // The second station starts at 317: the first one's width of 316 plus one pixel.
    EXPECT_EQ(station(1)->geometry(), QRect(317, 0, 316, 412));
    // The figures are the outer size of a framed window: the stations fill
    // the work area, leaving the design's thin margins right and below.
    EXPECT_EQ(form.outerSize(), QSize(648, 535));
    // The viewport's slack past the stations' right edge at 633 must lie between 0 and 8 pixels,
    // and between 0 and 12 below 412.
    const QSize area = form.mdiArea->viewport()->size();
    EXPECT_GE(area.width() - (317 + 316), 0);
    EXPECT_LE(area.width() - (317 + 316), 8);
    EXPECT_GE(area.height() - 412, 0);
    EXPECT_LE(area.height() - 412, 12);
    // The COM settings action stays disabled until a scheme is selected.
    EXPECT_FALSE(form.setting1->isEnabled());
    EXPECT_EQ(startDirectory(), m_dir.path().toStdString());
}

TEST_F(MainWindow, PathCaptionsEndTheDesignsGapShortOfTheirFields)
{
    writeCfg(kTwoSchemes);
    TForm_Main form(m_api);
    form.show();
    // Each path caption is paired with the white field to its right.
    const struct { QLabel *caption; QLabel *field; } rows[] = {
        {form.StaticText1, form.Label_SysFilePath},
        {form.StaticText2, form.Label_CustomFilePath},
    };
    for (const auto &row : rows) {
        const QFontMetrics metrics(row.caption->font());
        // The whole text shows, and it ends 6 pixels before the white field.
        EXPECT_GE(row.caption->width(), metrics.horizontalAdvance(row.caption->text())) << row.caption->text().toStdString();
        EXPECT_EQ(row.field->x() - (row.caption->x() + row.caption->width()), 6) << row.caption->text().toStdString();
        EXPECT_EQ(row.caption->font(), form.font()) << row.caption->text().toStdString();
    }
    // The captions sit on fixed rows at 8 and 22.
    EXPECT_EQ(form.StaticText1->y(), 8);
    EXPECT_EQ(form.StaticText2->y(), 22);
}

// Widening the outer size by one pixel before the first show widens each station by one: 317 wide,
// with the second starting at 318.
TEST_F(MainWindow, StationWidthFollowsTheOuterWidthAtFirstShow)
{
    writeCfg(kTwoSchemes);
    TForm_Main form(m_api);
    form.resizeOuter(QSize(649, 535));
    form.show();
    EXPECT_EQ(station(0)->geometry(), QRect(0, 0, 317, 412));
    EXPECT_EQ(station(1)->geometry(), QRect(318, 0, 317, 412));
}

TEST_F(MainWindow, SelectedOutsideTheListChoosesNothing)
{
    // An index past the list's end and -1 both leave no current item.
    for (const char *selected : {"7", "-1"}) {
        writeCfg((std::string("[comm]\nSelected=") + selected + "\nselectlist=SchemeA,SchemeB\n").c_str());
        TForm_Main form(m_api);
        form.show();
        EXPECT_EQ(form.ComboBox_Select->currentIndex(), -1) << selected;
    }
}

TEST_F(MainWindow, AnEmptySchemeListShowsTheErrorBoxAndOneEmptyEntry)
{
    // An empty list gives the error box already in the constructor, before show; the handles are
    // still acquired, and the combo still gets one empty entry.
    writeCfg("[comm]\nselectlist=\n");
    ModalBoxCatcher boxes;
    TForm_Main form(m_api);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("read config file fail [selectlist]"));
    EXPECT_EQ(boxes.boxes()[0].buttons, QStringList{QStringLiteral("Yes")});
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(form.schemeListRead());
    form.show();
    ASSERT_EQ(form.ComboBox_Select->count(), 1);
    EXPECT_TRUE(form.ComboBox_Select->itemText(0).isEmpty());
    EXPECT_EQ(g_log.calls.size(), 2u);
}

// After index 0 is chosen and Select is clicked, the scheme globals are filled, the choice is
// locked and settings are enabled; only handle 101 is initialised, and the index goes back to the
// file as Selected=0.
TEST_F(MainWindow, SelectLoadsTheSchemeAndPreparesTheReadyFixtures)
{
    writeCfg(kTwoSchemes);
    TForm_Main form(m_api);
    form.show();
    form.ComboBox_Select->setCurrentIndex(0);
    QTest::mouseClick(form.BitBtn_Select, Qt::LeftButton);

    EXPECT_EQ(theScheme().name, "SchemeA");
    EXPECT_EQ(theScheme().sysFPath, "X:\\sys");
    EXPECT_EQ(form.Label_SysFilePath->text(), QStringLiteral("X:\\sys"));
    EXPECT_EQ(form.Label_CustomFilePath->text(), QStringLiteral("X:\\user1,X:\\user2"));
    EXPECT_FALSE(form.ComboBox_Select->isEnabled());
    EXPECT_FALSE(form.BitBtn_Select->isEnabled());
    EXPECT_TRUE(form.setting1->isEnabled());
    // Fixture 1 is disabled in the file: no DevInit, no Start, no label.
    EXPECT_EQ(g_log.calls.back(), "init 101 0");
    // rfind at position 0 tests for the prefix, so this counts the init calls.
    EXPECT_EQ(std::count_if(g_log.calls.begin(), g_log.calls.end(), [](const std::string &c) { return c.rfind("init", 0) == 0; }), 1);
    EXPECT_FALSE(station(0)->BitBtn_Start->isEnabled());
    EXPECT_TRUE(station(0)->Label_Comport->text().isEmpty());
    EXPECT_TRUE(station(1)->BitBtn_Start->isEnabled());
    EXPECT_EQ(station(1)->Label_Comport->text(), QStringLiteral("COM: 7"));
    EXPECT_EQ(fixtureTable()[1].comPort, 7);
    EXPECT_TRUE(readCfg().contains("Selected=0\n"));
}

// A cfg.ini written with the Western code page: the byte E9 in a name. The
// list shows the name; Select reads the section of exactly those bytes.
TEST_F(MainWindow, SelectReadsTheSectionOfTheNamesOwnBytes)
{
    // The two list names differ in bytes but show as the same text; Select on index 0 must read
    // the section with the first name's own bytes.
    writeCfg("[comm]\nselectlist=Sch\xE9ma,Sch\xC3\xA9ma\n"
             "[Sch\xE9ma]\nSysFPath=C:\\syst\xE8me\nCustomFPath=D:\\m\xFBsique\nDelSysFPrefix=log_\nDelCustomF=1\n"
             "[Sch\xC3\xA9ma]\nSysFPath=C:\\utf\n");
    TForm_Main form(m_api);
    form.show();
    ASSERT_EQ(form.ComboBox_Select->count(), 2);
    EXPECT_EQ(form.ComboBox_Select->itemText(0), QStringLiteral("Sch\u00E9ma"));
    EXPECT_EQ(form.ComboBox_Select->itemText(1), QStringLiteral("Sch\u00E9ma"));
    form.ComboBox_Select->setCurrentIndex(0);
    form.BitBtn_SelectClick();

    // Scheme fields are compared as the file's raw bytes, while the labels show decoded text.
    EXPECT_EQ(theScheme().name, "Sch\xE9ma");
    EXPECT_EQ(theScheme().sysFPath, "C:\\syst\xE8me");
    EXPECT_EQ(theScheme().delSysFPrefix[0], "log_");
    EXPECT_EQ(form.Label_SysFilePath->text(), QStringLiteral("C:\\syst\u00E8me"));
    EXPECT_EQ(form.Label_CustomFilePath->text(), QStringLiteral("D:\\m\u00FBsique"));
    // Only the index is written back, never a display form of a name.
    EXPECT_TRUE(readCfg().contains("selectlist=Sch\xE9ma,Sch\xC3\xA9ma\n"));
    EXPECT_TRUE(readCfg().contains("Selected=0\n"));
}

// A relative record folder is joined to the start directory with "/", an absolute one is kept, and
// no [record] section gives an empty folder.
TEST_F(MainWindow, SelectReadsTheRecordFolderFromTheStartDirectory)
{
    const std::string start = m_dir.path().toStdString();
    struct Case
    {
        const char *behaviour;
        std::string section;
        std::string folder;
    };
    const Case cases[] = {
        {"no section: no records", "", ""},
        {"relative", "[record]\nfolder=records\n", start + "/records"},
        {"absolute", "[record]\nfolder=/srv/records\n", "/srv/records"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        // Stale values show that Select replaces the setting rather than keeping it.
        theRecordSetting() = RecordSetting{"stale", "/stale"};
        // Without the reset, the second form would get handles 102 and 103, outside initResult.
        g_log = HandleLog();
        writeCfg((std::string(kTwoSchemes) + c.section).c_str());
        TForm_Main form(m_api);
        form.show();
        form.BitBtn_SelectClick();
        EXPECT_FALSE(form.BitBtn_Select->isEnabled());
        EXPECT_EQ(theRecordSetting().folder, c.folder);
    }
}

// initResult[0]=5 makes DevInit fail for handle 100, so fixture 1, though enabled, gets no Start
// and no COM label, while fixture 2 goes ahead.
TEST_F(MainWindow, SelectLeavesAFixtureWhoseHandleIsNotReady)
{
    writeCfg("[comm]\nselectlist=SchemeB\n[f1_setting]\nenable=1\ncom=3\n[f2_setting]\nenable=1\ncom=4\n"
             "[SchemeB]\nCustomFPath=X:\\user1\n");
    g_log.initResult[0] = 5;
    TForm_Main form(m_api);
    form.show();
    form.BitBtn_SelectClick();
    EXPECT_FALSE(station(0)->BitBtn_Start->isEnabled());
    EXPECT_TRUE(station(0)->Label_Comport->text().isEmpty());
    EXPECT_TRUE(station(1)->BitBtn_Start->isEnabled());
    EXPECT_EQ(station(1)->Label_Comport->text(), QStringLiteral("COM: 4"));
    // No custom pass: the custom folders are not shown.
    EXPECT_TRUE(form.Label_CustomFilePath->text().isEmpty());
}

// While the config cannot be written, Select shows a box naming the path, leaves the file as it
// was and keeps the form in its pre-select state; once writing is allowed again, a second click
// succeeds and writes the still-current index 1.
TEST_F(MainWindow, AReadOnlyCfgFailsSelectUntilItCanBeWritten)
{
    writeCfg(kTwoSchemes);
    const QString path = m_dir.filePath(QStringLiteral("cfg.ini"));
    ::chmod(path.toLocal8Bit().constData(), 0444);
    const QByteArray before = readCfg();
    TForm_Main form(m_api);
    form.show();
    {
        ModalBoxCatcher boxes;
        form.BitBtn_SelectClick();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Unable to write to %1").arg(path));
    }
    EXPECT_EQ(readCfg(), before);
    EXPECT_TRUE(form.ComboBox_Select->isEnabled());
    EXPECT_TRUE(form.BitBtn_Select->isEnabled());
    EXPECT_FALSE(form.setting1->isEnabled());
    EXPECT_FALSE(station(1)->BitBtn_Start->isEnabled());
    EXPECT_TRUE(form.Label_SysFilePath->text().isEmpty());

    ::chmod(path.toLocal8Bit().constData(), 0644);
    form.BitBtn_SelectClick();
    EXPECT_FALSE(form.BitBtn_Select->isEnabled());
    EXPECT_TRUE(station(1)->BitBtn_Start->isEnabled());
    EXPECT_TRUE(readCfg().contains("Selected=1\n"));
}

// A copy of sleep runs under the fixed name for 60 seconds; closing must destroy the stations,
// give back both handles after the acquires, and end that process by a kill, seen as CrashExit.
TEST_F(MainWindow, CloseGivesTheHandlesBackAndEndsTheNamedProcess)
{
    writeCfg(kTwoSchemes);
    // A stand-in for a process of the fixed name, started by the test.
    const QString sleeper = m_dir.filePath(QStringLiteral("bRISKLON.exe"));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), sleeper));
    QProcess other;
    other.start(sleeper, {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());

    // Made on the heap because the test deletes the form itself after close.
    auto *form = new TForm_Main(m_api);
    form->show();
    // The QPointer turns null when the station window is destroyed.
    QPointer<TForm_Child> first = station(0);
    form->close();

    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(fixtureTable()[0].station, nullptr);
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"acquire 100", "acquire 101", "release 100", "release 101"}));
    EXPECT_TRUE(other.waitForFinished(5000));
    EXPECT_EQ(other.exitStatus(), QProcess::CrashExit);
    delete form;
}

// With no process of that name running, close still returns true after giving back handle 101.
TEST_F(MainWindow, CloseWithNoProcessOfThatNameCompletes)
{
    writeCfg(kTwoSchemes);
    TForm_Main form(m_api);
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(g_log.calls.back(), "release 101");
}

// Both fixtures wait in the connect (no handset plugged in) when the operator
// closes the main window: the jobs give up, and nothing they do outlives the
// windows and handles.
TEST_F(MainWindow, ClosingWhileBothJobsRunWindsThemDown)
{
    // The real library is used, and the relative record folder puts the record files under the
    // temporary directory.
    writeCfg("[comm]\nselectlist=SchemeA\n[f1_setting]\nenable=1\ncom=3\n[f2_setting]\nenable=1\ncom=4\n"
             "[SchemeA]\nSysFPath=X:\\sys\nDelSysFPrefix=abc\n[record]\nfolder=records\n");
    auto *form = new TForm_Main(linkedDevApi());
    form->show();
    form->BitBtn_SelectClick();
    for (int i = 0; i < kFixtureCount; ++i) {
        ASSERT_TRUE(station(i)->BitBtn_Start->isEnabled());
        station(i)->BitBtn_StartClick();
    }
    // Both jobs must be running, within 5 seconds, before the close.
    ASSERT_TRUE(QTest::qWaitFor([] { return TThreadFmt::isRunning(0) && TThreadFmt::isRunning(1); }, 5000));
    form->close();
    // close returns only after the jobs have stopped and the handles are zeroed.
    EXPECT_FALSE(TThreadFmt::anyRunning());
    EXPECT_EQ(fixtureTable()[0].deviceHandle, 0);
    delete form;

    // The close waited for the jobs' records too (midnight may split them over two days).
    QStringList lines;
    const QDir records(m_dir.filePath(QStringLiteral("records")));
    // One CSV per day; every line ends in CRLF, so the split leaves an empty last element, and the
    // first line is the header.
    for (const QString &day : records.entryList({QStringLiteral("*.csv")}, QDir::Files)) {
        QFile file(records.filePath(day));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList own = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_EQ(own.takeLast(), QString());
        ASSERT_TRUE(own.takeFirst().startsWith(QStringLiteral("start,end,")));
        lines << own;
    }
    ASSERT_EQ(lines.size(), 2);
    // Sorting on column 4, the fixture number, makes line i fixture i+1's.
    std::sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char(','), 4, 4) < b.section(QLatin1Char(','), 4, 4);
    });
    for (int i = 0; i < kFixtureCount; ++i) {
        const QStringList columns = lines[i].split(QLatin1Char(','));
        ASSERT_EQ(columns.size(), 13);
        // From column 4: fixture number, COM port 3+i, scheme, result, the stage reached, three
        // zero counts and the reason.
        EXPECT_EQ(columns.mid(4), (QStringList{QString::number(i + 1), QString::number(3 + i), "SchemeA", "FAIL",
                                               "connect", "0", "0", "0", "abandoned at close"}));
    }
}

namespace {

// Runs `answer` on the first modal dialog of type Dialog that opens, once.
template <typename Dialog, typename Answer>
void answerDialog(Answer answer)
{
    // A modal dialog's exec runs its own loop, so this timer fires inside it and polls every 5 ms
    // for a dialog of the wanted type.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget())) {
            // deleteLater defers the deletion, so the lambda can still run; stop keeps a nested
            // loop inside answer from firing it again.
            timer->deleteLater();
            timer->stop();
            answer(dialog);
        }
    });
    timer->start();
}

// Counts only the owner's direct children of the given type, so each window that is opened and
// closed but not deleted adds one.
template <typename Window>
QList<Window *> ownedWindows(const QObject &owner)
{
    QList<Window *> windows;
    for (QObject *child : owner.children()) {
        if (auto *window = dynamic_cast<Window *>(child))
            windows << window;
    }
    return windows;
}

} // namespace

// The readme is written with bare line feeds and must show as those same lines; each About opening
// leaves a new child window, and the global Form_About points to the newest.
TEST_F(MainWindow, HelpWindowsOpenBeforeSelectAndEachOpeningMakesANewOne)
{
    writeCfg(kTwoSchemes);
    QFile readme(m_dir.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.write("line one\nline two\n");
    readme.close();
    TForm_Main form(m_api);
    form.show();

    for (int i = 0; i < 2; ++i) {
        answerDialog<TForm_About>([](TForm_About *about) {
            EXPECT_EQ(about->Label3->text(), QStringLiteral("Brisklon2 [Tolvik] ver 2.4.1"));
            about->close();
        });
        form.about1->trigger();
    }
    EXPECT_EQ(ownedWindows<TForm_About>(form).size(), 2);
    EXPECT_EQ(Form_About, ownedWindows<TForm_About>(form).last());

    answerDialog<TForm_ReadMe>([](TForm_ReadMe *readMe) {
        EXPECT_EQ(readMe->Memo_ReadMe->toPlainText(), QStringLiteral("line one\nline two\n"));
        readMe->close();
    });
    form.readme1->trigger();
    EXPECT_EQ(ownedWindows<TForm_ReadMe>(form).size(), 1);
}

// Settings open only after Select; the edited text " 9 " is trimmed to 9, OK announces the restart
// in a Confirm box, and both the fixture table and cfg.ini take the new port.
TEST_F(MainWindow, ComSettingsOkWritesCfgAndAnnouncesTheRestart)
{
    writeCfg(kTwoSchemes);
    TForm_Main form(m_api);
    form.show();
    EXPECT_FALSE(form.setting1->isEnabled());
    form.BitBtn_SelectClick();
    ASSERT_TRUE(form.setting1->isEnabled());

    // The answer is set up before the trigger, because trigger blocks inside the dialog's exec.
    answerDialog<TForm_ComCfg>([](TForm_ComCfg *dialog) {
        dialog->CheckBox_EnCom1->setChecked(true);
        dialog->ComboBox_Com1->setEditText(QStringLiteral(" 9 "));
        dialog->BitBtn_CfgOK->click();
    });
    ModalBoxCatcher boxes;
    form.setting1->trigger();

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("config changed,the application will restart"));
    EXPECT_EQ(boxes.boxes()[0].buttons, QStringList{QStringLiteral("Yes")});
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Question);
    EXPECT_TRUE(fixtureTable()[0].enabled);
    EXPECT_EQ(fixtureTable()[0].comPort, 9);
    EXPECT_TRUE(readCfg().contains("[f1_setting]\nenable=1\ncom=9\n"));
}

// Cancel shows no box and leaves cfg.ini byte for byte as it was.
TEST_F(MainWindow, ComSettingsCancelChangesNothing)
{
    writeCfg(kTwoSchemes);
    TForm_Main form(m_api);
    form.show();
    form.BitBtn_SelectClick();
    const QByteArray before = readCfg();
    answerDialog<TForm_ComCfg>([](TForm_ComCfg *dialog) { dialog->BitBtn_CfgCan->click(); });
    ModalBoxCatcher boxes;
    form.setting1->trigger();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(readCfg(), before);
}

namespace {

// The shipped library, with each hand-back noted: whether both station
// windows were already gone at that moment.
int32_t notedRelease(int32_t *handle)
{
    // Notes whether both station pointers are already null, then hands the handle to the real
    // library so it is really given back.
    const bool stationsGone = !fixtureTable()[0].station && !fixtureTable()[1].station;
    g_log.calls.push_back(stationsGone ? "release after the stations" : "release before the stations");
    return linkedDevApi().DevReleaseHandle(handle);
}

DevApi shippedApiNotingReleases()
{
    DevApi api = linkedDevApi();
    api.DevReleaseHandle = notedRelease;
    return api;
}

// Both fixtures are enabled, on COM 3 and 4, with one scheme and no record section.
const char *const kBothFixtures =
    "[comm]\nselectlist=SchemeA\n[f1_setting]\nenable=1\ncom=3\n[f2_setting]\nenable=1\ncom=4\n"
    "[SchemeA]\nSysFPath=X:\\sys\nDelSysFPrefix=abc\n";

// A process of the fixed name, which only the close sequence ends.
class NamedProcess
{
public:
    // The copy and the start are not checked here; tests assert running() instead.
    explicit NamedProcess(const QTemporaryDir &dir)
    {
        const QString path = dir.filePath(QStringLiteral("Brisklon.exe"));
        QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), path);
        m_process.start(path, {QStringLiteral("60")});
        m_process.waitForStarted();
    }
    ~NamedProcess()
    {
        // The kill at destruction leaves no process behind when the program under test did not end
        // it.
        m_process.kill();
        m_process.waitForFinished();
    }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

} // namespace

// The ending after an empty selectlist, with the loop running: the box, the
// window's one show, then the end, without the close sequence.
TEST_F(MainWindow, AnEmptySchemeListEndsWithoutTheCloseSequence)
{
    // Under runProgram the empty list ends with a return of 0 and one box; only the acquires are
    // logged, and the process survives.
    writeCfg("[comm]\nselectlist=\n");
    NamedProcess other(m_dir);
    ASSERT_TRUE(other.running());
    m_api.DevReleaseHandle = notedRelease;
    ModalBoxCatcher boxes;

    EXPECT_EQ(runProgram(m_api), 0);

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("read config file fail [selectlist]"));
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"acquire 100", "acquire 101"}));
    // The 50 ms give any kill time to take effect before running() is checked.
    QTest::qWait(50);
    EXPECT_TRUE(other.running());
}

// The COM dialog's OK ends the program without the close sequence, while a
// job waits in its connect: the job is wound down before its window goes,
// nothing is given back, no process is ended and there is no pause.
TEST_F(MainWindow, TheComDialogsOkEndsWithoutTheCloseSequence)
{
    writeCfg(kBothFixtures);
    NamedProcess other(m_dir);
    ASSERT_TRUE(other.running());
    ModalBoxCatcher boxes;
    QElapsedTimer sinceOk;
    bool jobWasRunning = false;
    // singleShot(0) runs once runProgram's event loop has started and Form_Main is set, so the
    // whole scenario happens inside that loop.
    QTimer::singleShot(0, [&] {
        Form_Main->BitBtn_SelectClick();
        TForm_Child *first = station(0);
        first->BitBtn_StartClick();
        jobWasRunning = TThreadFmt::isRunning(0);
        answerDialog<TForm_ComCfg>([&](TForm_ComCfg *dialog) {
            sinceOk.start();
            dialog->BitBtn_CfgOK->click();
        });
        Form_Main->setting1->trigger();
    });

    EXPECT_EQ(runProgram(shippedApiNotingReleases()), 0);

    // Under 1000 ms shows that this ending skips the close's pause.
    EXPECT_LT(sinceOk.elapsed(), 1000);
    EXPECT_TRUE(jobWasRunning);
    EXPECT_FALSE(TThreadFmt::anyRunning());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Confirm"));
    // Nothing was given back, so the handles are still in the table and are released at the end of
    // the test.
    EXPECT_TRUE(g_log.calls.empty());
    EXPECT_EQ(Form_Main, nullptr);
    EXPECT_EQ(fixtureTable()[0].station, nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(other.running());
    // The program ended without giving the handles back, so the test returns them to the library
    // itself.
    for (int i = 0; i < kFixtureCount; ++i)
        linkedDevApi().DevReleaseHandle(&fixtureTable()[i].deviceHandle);
}

// The close sequence in its order: the stations go before the handles, then
// the process-end step, then the pause of 1000 ms. A Start press on the idle
// fixture while the close waits for the running job starts nothing.
TEST_F(MainWindow, TheCloseStartsNoNewJobAndPausesAfterTheHandles)
{
    writeCfg(kBothFixtures);
    // The window keeps a reference to its library table: it must outlive the window.
    m_api = shippedApiNotingReleases();
    auto *form = new TForm_Main(m_api);
    form->show();
    form->BitBtn_SelectClick();
    station(0)->BitBtn_StartClick();
    ASSERT_TRUE(TThreadFmt::isRunning(0));

    // The first job's "Operation Fail" reaches the window only once the close
    // has made it give up: the press lands while the close waits.
    bool closing = false;
    bool pressed = false;
    // Starts true so the later check passes only if the slot ran and found no second job.
    bool secondStarted = true;
    TForm_Child *second = station(1);
    // second is the context object, so the connection ends if that window is destroyed; the guard
    // lets the press happen once, only during the close, after fixture 1 reports the failure.
    QObject::connect(station(0)->Memo_Proc, &QPlainTextEdit::textChanged, second, [&] {
        if (!closing || pressed || !station(0)->Memo_Proc->toPlainText().contains(QStringLiteral("Operation Fail")))
            return;
        pressed = true;
        second->BitBtn_StartClick();
        secondStarted = TThreadFmt::isRunning(1);
    });
    closing = true;
    QElapsedTimer clock;
    clock.start();
    // close blocks through the job wind-down, the releases and the pause, so elapsed covers all of
    // them.
    form->close();
    const qint64 elapsed = clock.elapsed();

    EXPECT_TRUE(pressed);
    EXPECT_FALSE(secondStarted);
    EXPECT_FALSE(TThreadFmt::anyRunning());
    // Both hand-backs must come after both station windows are gone.
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"release after the stations", "release after the stations"}));
    EXPECT_GE(elapsed, 1000);
    delete form;
}
