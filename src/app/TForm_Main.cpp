#include "app/TForm_Main.h"

#include "app/AppState.h"
#include "app/FrameCentring.h"
#include "app/ProcessEnd.h"
#include "app/SystemBoxes.h"
#include "app/TForm_About.h"
#include "app/TForm_ComCfg.h"
#include "app/TForm_ReadMe.h"
#include "common/DisplayText.h"
#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/TThreadFmt.h"
#include "platform/SerialCommView.h"
#include "station/TForm_Child.h"
#include "widgets/ErrorDisplay.h"
#include "widgets/Fonts.h"
#include "widgets/FormLook.h"
#include "widgets/TColor.h"

#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

TForm_Main *Form_Main = nullptr;
TForm_About *Form_About = nullptr;

namespace {

constexpr int kOuterWidth = 648;
constexpr int kOuterHeight = 535;
constexpr int kPanel1Height = 44;
constexpr int kStatusBarHeight = 19;

// The path captions' text ends where the design's does, 6 pixels short of the
// white fields at 416, whatever the width of the face that stands in for the
// design's: a wider face starts a little further left.
constexpr int kFieldCaptionEnd = 410;

QLabel *fieldCaption(QWidget *parent, const char *caption, int top)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    // Measured in the window's face before the panel is in the window.
    label->setFont(stationFont("MS Sans Serif", 11, false));
    label->adjustSize();
    label->move(kFieldCaptionEnd - label->width(), top);
    return label;
}

QLabel *whiteLabel(QWidget *parent, int left, int top)
{
    auto *label = new QLabel(parent);
    label->setGeometry(left, top, 217, 13);
    fillBackground(label, clWhite);
    return label;
}

// The fixture's station window, as the fixture table holds it.
TForm_Child *stationWindow(int fixtureIndex)
{
    return static_cast<TForm_Child *>(fixtureTable()[fixtureIndex].station);
}

} // namespace

TForm_Main::TForm_Main(const DevApi &api)
    : m_api(api)
{
    Form_Main = this;
    setWindowTitle(QStringLiteral("Brisklon2"));
    setFont(stationFont("MS Sans Serif", 11, false));
    fillBackground(this, clBtnFace);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    setStatusBar(StatusBar1);
    buildMenus();

    auto *client = new QWidget(this);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildPanel();
    column->addWidget(Panel1);
    mdiArea = new QMdiArea(client);
    column->addWidget(mdiArea, 1);
    setCentralWidget(client);
    resizeOuter(QSize(kOuterWidth, kOuterHeight));
    // Centred on the desktop as the window manager frames it; before it has,
    // nothing is known of its frame.
    centreFrameOn(this, [this] { return screen()->availableGeometry(); }, QMargins());

    startDirectory() = currentDirectory();
    FixtureRow *rows = fixtureTable();
    for (int i = 0; i < kFixtureCount; ++i)
        m_api.DevAcquireHandle(&rows[i].deviceHandle);

    ProfileFile file(cfgPath(currentDirectory()));
    // A write cut short by a killed program is put right before the first read.
    file.finishInterruptedWrites();
    m_schemeListRead = ReadSchemeList(file, m_schemeList);
    if (!m_schemeListRead) {
        showErrorBox(this, QStringLiteral("read config file fail [selectlist]"));
        // Takes effect once the loop runs, after the window's first show.
        QMetaObject::invokeMethod(this, &TForm_Main::terminateApplication, Qt::QueuedConnection);
    }
}

QSize TForm_Main::outerSize() const
{
    return size() + QSize(kFrameWidth, kFrameHeight);
}

void TForm_Main::resizeOuter(const QSize &outer)
{
    resize(outer - QSize(kFrameWidth, kFrameHeight));
}

TForm_Main::~TForm_Main()
{
    if (Form_Main == this)
        Form_Main = nullptr;
    // The stations go with the window when an ending skipped the close
    // sequence; the table must not keep them.
    FixtureRow *rows = fixtureTable();
    for (int i = 0; i < kFixtureCount; ++i)
        rows[i].station = nullptr;
}

void TForm_Main::buildMenus()
{
    config1 = menuBar()->addMenu(QStringLiteral("Config"));
    setting1 = config1->addAction(QStringLiteral("setting"));
    setting1->setEnabled(false);
    help1 = menuBar()->addMenu(QStringLiteral("Help"));
    about1 = help1->addAction(QStringLiteral("about"));
    readme1 = help1->addAction(QStringLiteral("readme"));
    connect(setting1, &QAction::triggered, this, &TForm_Main::setting1Click);
    connect(about1, &QAction::triggered, this, &TForm_Main::about1Click);
    connect(readme1, &QAction::triggered, this, &TForm_Main::readme1Click);
}

void TForm_Main::buildPanel()
{
    auto *panel = new QFrame;
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    panel->setFixedHeight(kPanel1Height);
    Panel1 = panel;

    const QFont bold = stationFont("MS Sans Serif", 11, true);
    Label1 = new QLabel(QStringLiteral("Select Scheme"), Panel1);
    Label1->setFont(bold);
    Label1->move(8, 10);

    ComboBox_Select = new QComboBox(Panel1);
    ComboBox_Select->setEditable(false);
    ComboBox_Select->setGeometry(98, 7, 135, ComboBox_Select->sizeHint().height());

    BitBtn_Select = new QPushButton(QStringLiteral("Select"), Panel1);
    BitBtn_Select->setGeometry(240, 5, 75, 25);
    BitBtn_Select->setFont(bold);
    setTextColor(BitBtn_Select, clTeal);
    connect(BitBtn_Select, &QPushButton::clicked, this, &TForm_Main::BitBtn_SelectClick);

    StaticText1 = fieldCaption(Panel1, "SystemFilePath", 8);
    StaticText2 = fieldCaption(Panel1, "CustomFilePath", 22);
    Label_SysFilePath = whiteLabel(Panel1, 416, 8);
    Label_CustomFilePath = whiteLabel(Panel1, 416, 24);
}

void TForm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        runHandler(this, [this] { FormShow(); });
    }
}

void TForm_Main::FormShow()
{
    // The entry shows the name; its data keeps the bytes that name the
    // scheme's section, which a display form may not give back.
    for (const std::string &name : m_schemeList.names)
        ComboBox_Select->addItem(QString::fromStdString(displayText(name)), QByteArray::fromStdString(name));
    const int32_t selected = m_schemeList.selectedIndex;
    ComboBox_Select->setCurrentIndex(selected >= 0 && selected < ComboBox_Select->count() ? selected : -1);

    FixtureRow *rows = fixtureTable();
    const char *const names[kFixtureCount] = {"Fix1", "Fix2"};
    TForm_Child *stations[kFixtureCount];
    for (int i = 0; i < kFixtureCount; ++i) {
        stations[i] = new TForm_Child(mdiArea, QString::fromLatin1(names[i]));
        mdiArea->addSubWindow(stations[i], Qt::FramelessWindowHint);
        stations[i]->show();
        rows[i].station = stations[i];
    }
    for (int i = 0; i < kFixtureCount; ++i)
        stations[i]->setWindowTitle(QString::fromLatin1(names[i]));
    layOutStations();
    setWindowTitle(QString::fromLatin1(kCaptionText));
}

void TForm_Main::layOutStations()
{
    // Computed once from the window's outer size; the stations do not follow
    // a later resizing of the main window.
    const QSize outer = outerSize();
    const int half = (outer.width() - 15) / 2;
    const int height = outer.height() - Panel1->height() - StatusBar1->height() - 60;
    stationWindow(0)->setGeometry(0, 0, half, height);
    stationWindow(1)->setGeometry(half + 1, 0, half, height);
}

void TForm_Main::BitBtn_SelectClick()
{
    runHandler(this, [this] {
        ProfileFile file(cfgPath(currentDirectory()));
        FixtureRow *rows = fixtureTable();
        const FixtureSettings settings = ReadFixtureSettings(file);
        for (int i = 0; i < kFixtureCount; ++i) {
            rows[i].enabled = settings.enabled[i];
            rows[i].comPort = settings.comPort[i];
        }

        const int32_t index = ComboBox_Select->currentIndex();
        const std::string name = index >= 0 ? ComboBox_Select->currentData().toByteArray().toStdString() : std::string();
        m_schemeList.selectedIndex = index;
        Scheme &scheme = theScheme();
        scheme.name = name;

        // A refused write ends the handler here: the choice stays open and a
        // second press runs every step afresh.
        WriteSelectedIndex(file, index);
        const std::string customFPath = ReadScheme(file, name, scheme);
        // Where the jobs keep their records, for the rest of the process.
        theRecordSetting() = ReadRecordSetting(file, startDirectory());

        Label_SysFilePath->setText(QString::fromStdString(displayText(scheme.sysFPath)));
        if (scheme.delCustomF)
            Label_CustomFilePath->setText(QString::fromStdString(displayText(customFPath)));
        ComboBox_Select->setEnabled(false);
        BitBtn_Select->setEnabled(false);

        for (int i = 0; i < kFixtureCount; ++i) {
            if (!rows[i].enabled || m_api.DevInit(rows[i].deviceHandle, 0) != 0)
                continue;
            TForm_Child *station = stationWindow(i);
            station->BitBtn_Start->setEnabled(true);
            station->Label_Comport->setText(QStringLiteral("COM: %1").arg(rows[i].comPort.load()));
            station->Label_Comport->adjustSize();
        }
        setting1->setEnabled(true);
    });
}

void TForm_Main::about1Click()
{
    runHandler(this, [this] {
        // Each opening makes a new window; it stays, hidden, until the main
        // window goes.
        Form_About = new TForm_About(this, kCaptionText);
        Form_About->exec();
    });
}

void TForm_Main::readme1Click()
{
    runHandler(this, [this] { (new TForm_ReadMe(this, startDirectory()))->exec(); });
}

void TForm_Main::setting1Click()
{
    runHandler(this, [this] {
        auto *dialog = new TForm_ComCfg(this, startDirectory(), systemSerialComm());
        if (dialog->exec() != QDialog::Accepted)
            return;
        showConfirmBox(this, QStringLiteral("config changed,the application will restart"));
        terminateApplication();
    });
}

void TForm_Main::terminateApplication()
{
    m_terminating = true;
    TThreadFmt::shutDown();
    // exit(), not quit(): a quit request closes every window first, and the
    // main window's close would run the close sequence.
    QCoreApplication::exit(0);
}

void TForm_Main::closeEvent(QCloseEvent *event)
{
    // Once the application is terminating the window only goes with the
    // process: the close sequence is not part of that ending.
    if (!m_terminating)
        runHandler(this, [this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

void TForm_Main::FormClose()
{
    // A job still running must be done with its station window and its device
    // handle before either goes: no new job starts, the running ones give up,
    // and the UI stays alive while they wind down.
    TThreadFmt::shutDown();
    TThreadFmt::waitAll();

    FixtureRow *rows = fixtureTable();
    for (int i = 0; i < kFixtureCount; ++i) {
        if (TForm_Child *station = stationWindow(i)) {
            rows[i].station = nullptr;
            delete station;
        }
    }
    for (int i = 0; i < kFixtureCount; ++i)
        m_api.DevReleaseHandle(&rows[i].deviceHandle);

    endFirstProcessNamed("Brisklon.exe");
    QThread::msleep(1000);
}
