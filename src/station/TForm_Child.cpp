#include "station/TForm_Child.h"

#include "common/DisplayText.h"
#include "devlink/DevModeLib.h"
#include "job/FixtureTable.h"
#include "job/TThreadFmt.h"
#include "widgets/Fonts.h"
#include "widgets/FormLook.h"
#include "widgets/TCGauge.h"
#include "widgets/TColor.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

namespace {

constexpr int kClientWidth = 326;
constexpr int kClientHeight = 408;
constexpr int kPanelTitleHeight = 41;
constexpr int kMemoHeight = 209;
constexpr int kGaugeHeight = 25;
constexpr int kPanelMsgHeight = 41;

const char *const kStartCaption = "Start";

QLabel *makePanel(QWidget *parent, const QFont &font)
{
    auto *panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(font);
    return panel;
}

} // namespace

TForm_Child::TForm_Child(QWidget *owner, const QString &name)
    : QMdiSubWindow(owner, Qt::FramelessWindowHint)
{
    setObjectName(name);
    m_fixtureIndex = name == QLatin1String("Fix2") ? 1 : 0;

    // No window menu, so no keyboard shortcut of one reaches the window either.
    setSystemMenu(nullptr);
    setOption(QMdiSubWindow::RubberBandMove, false);
    setOption(QMdiSubWindow::RubberBandResize, false);

    m_client = new QWidget;
    fillBackground(m_client, clBtnFace);
    m_client->setFont(stationFont("MS Sans Serif", 11, false));
    setWidget(m_client);

    Panel_Title = makePanel(m_client, m_client->font());
    Label_Comport = new QLabel(Panel_Title);
    Label_Comport->setFont(stationFont("MS Sans Serif", 11, true));
    Label_Comport->move(16, 16);

    Memo_Proc = new QPlainTextEdit(m_client);
    Memo_Proc->setReadOnly(true);
    // A vertical scroll bar only: a long line (a custom folder, say) wraps
    // at the window's edge, even where it has no blank to break at.
    Memo_Proc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Proc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo_Proc->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo_Proc->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    CGauge = new TCGauge(m_client);
    CGauge->setFont(stationFont("MS Sans Serif", 13, true));
    CGauge->SetForeColor(clBlue);

    Panel_Msg = makePanel(m_client, stationFont("MS Sans Serif", 19, true));
    fillBackground(Panel_Msg, clBtnFace);

    BitBtn_Start = new QPushButton(QString::fromLatin1(kStartCaption), m_client);
    BitBtn_Start->setGeometry(96, 336, 121, 41);
    BitBtn_Start->setFont(stationFont("Impact", 19, false));
    setTextColor(BitBtn_Start, clTeal);
    BitBtn_Start->setEnabled(false);
    connect(BitBtn_Start, &QPushButton::clicked, this, &TForm_Child::BitBtn_StartClick);

    resize(kClientWidth, kClientHeight);
    layOutControls();
}

void TForm_Child::layOutControls()
{
    // Title, log, gauge and verdict panel are aligned to the top edge and
    // stretched across the window; the Start button keeps its own place.
    const int width = m_client->width() > 0 ? m_client->width() : kClientWidth;
    int top = 0;
    Panel_Title->setGeometry(0, top, width, kPanelTitleHeight);
    top += kPanelTitleHeight;
    Memo_Proc->setGeometry(0, top, width, kMemoHeight);
    top += kMemoHeight;
    CGauge->setGeometry(0, top, width, kGaugeHeight);
    top += kGaugeHeight;
    Panel_Msg->setGeometry(0, top, width, kPanelMsgHeight);
}

void TForm_Child::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    layOutControls();
}

void TForm_Child::BitBtn_StartClick()
{
    FixtureRow &row = fixtureTable()[m_fixtureIndex];
    if (BitBtn_Start->text() != QLatin1String(kStartCaption)) {
        // The stop value the library watches while it connects; once the job
        // is working nothing consults it.
        row.stopFlag.store(DEV_STOP_VALUE);
        return;
    }
    // Until the new job shows "Disconnect" the caption still reads "Start":
    // a press in that span must not start a second job for the fixture. Once
    // the program has begun to end, no press starts a job.
    if (TThreadFmt::isShutDown() || TThreadFmt::isRunning(m_fixtureIndex))
        return;
    auto *job = new TThreadFmt(m_fixtureIndex);
    job->start();
}

template <typename Change>
void TForm_Child::onUiThread(Change &&change)
{
    // Posted events to one receiver are delivered in the order posted, so the
    // job's changes reach the controls in the order it made them, and a
    // StepGauge reads the gauge only after every earlier change has landed.
    if (QThread::currentThread() == thread())
        change();
    else
        QMetaObject::invokeMethod(this, std::forward<Change>(change), Qt::QueuedConnection);
}

void TForm_Child::applySetGauge(int value)
{
    if (value == 0)
        CGauge->SetProgress(CGauge->MinValue());
    else if (value == 999)
        CGauge->SetProgress(CGauge->MaxValue());
    else
        CGauge->SetProgress(value);
}

void TForm_Child::applyShowVerdict(const QString &text, int sign)
{
    fillBackground(Panel_Msg, sign > 0 ? clLime : sign < 0 ? clRed : clBtnFace);
    Panel_Msg->setText(text);
}

void TForm_Child::SetGauge(int value)
{
    onUiThread([this, value] { applySetGauge(value); });
}

void TForm_Child::StepGauge(int n)
{
    onUiThread([this, n] {
        if (CGauge->Progress() < CGauge->MaxValue() - 10)
            CGauge->SetProgress(CGauge->Progress() + n);
    });
}

void TForm_Child::AddLog(const std::string &text)
{
    // Lines carry the scheme's folders and the handset's names as bytes.
    onUiThread([this, line = QString::fromStdString(displayText(text))] { Memo_Proc->appendPlainText(line); });
}

void TForm_Child::ShowVerdict(const std::string &text, int sign)
{
    onUiThread([this, verdict = QString::fromStdString(displayText(text)), sign] { applyShowVerdict(verdict, sign); });
}

void TForm_Child::ResetDisplay()
{
    onUiThread([this] {
        applySetGauge(0);
        Memo_Proc->clear();
        applyShowVerdict(QString(), 0);
    });
}

void TForm_Child::SetStartCaption(const std::string &caption)
{
    onUiThread([this, text = QString::fromStdString(displayText(caption))] { BitBtn_Start->setText(text); });
}

// System commands: none of them moves, sizes, minimises, maximises, restores
// or closes a station window; only the main window's close sequence removes it.
bool TForm_Child::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Close) || (key->modifiers() & Qt::AltModifier && key->key() == Qt::Key_Space)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
        event->accept();
        return true;
    default:
        break;
    }
    return QMdiSubWindow::event(event);
}

void TForm_Child::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void TForm_Child::changeEvent(QEvent *event)
{
    constexpr Qt::WindowStates kSized = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange) {
        // The area never learns of the request, so it need not learn of the
        // undoing either.
        if (m_undoingStateChange)
            return;
        if (windowState() & kSized) {
            m_undoingStateChange = true;
            setWindowState(windowState() & ~kSized);
            m_undoingStateChange = false;
            return;
        }
    }
    QMdiSubWindow::changeEvent(event);
}
