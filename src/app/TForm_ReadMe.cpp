#include "app/TForm_ReadMe.h"

#include "app/FrameCentring.h"
#include "common/DisplayText.h"
#include "common/Exception.h"
#include "widgets/ErrorDisplay.h"
#include "widgets/Fonts.h"
#include "widgets/TColor.h"

#include <QFile>
#include <QPlainTextEdit>

namespace {

// Outer size 438 by 382, less the standard sizeable frame.
constexpr int kClientWidth = 430;
constexpr int kClientHeight = 355;
constexpr int kMemoHeight = 353;

// Every lone carriage return and every lone line feed becomes a carriage
// return plus line feed.
std::string withCrLf(const QByteArray &bytes)
{
    std::string text;
    text.reserve(static_cast<size_t>(bytes.size()) + 64);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

TForm_ReadMe::TForm_ReadMe(QWidget *owner, std::string startDirectory)
    : QDialog(owner)
    , m_startDirectory(std::move(startDirectory))
{
    setWindowTitle(QStringLiteral("ReadMe"));
    resize(kClientWidth, kClientHeight);

    Memo_ReadMe = new QPlainTextEdit(this);
    Memo_ReadMe->setReadOnly(true);
    Memo_ReadMe->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo_ReadMe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_ReadMe->setFont(stationFont("MS Sans Serif", 11, false));
    QPalette palette = Memo_ReadMe->palette();
    palette.setColor(QPalette::Base, colorFromTColor(clSilver));
    Memo_ReadMe->setPalette(palette);
    Memo_ReadMe->setGeometry(0, 0, kClientWidth, kMemoHeight);
    centreOnOwner(this, owner);
}

void TForm_ReadMe::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Aligned to the top: it follows the window's width and keeps its height.
    Memo_ReadMe->setGeometry(0, 0, width(), kMemoHeight);
}

void TForm_ReadMe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runHandler(this, [this] { FormShow(); });
}

void TForm_ReadMe::FormShow()
{
    Memo_ReadMe->clear();
    // A start directory that could not be read names no folder: the file is
    // then missing, not the root folder's.
    const std::string path = m_startDirectory.empty() ? std::string("readme.txt") : m_startDirectory + "/readme.txt";
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(formatText("Cannot open file %s", path.c_str()));
    // Line ends only ever grow the text, so reading stops just past the
    // capacity: a huge or endless file is refused without being read whole.
    const std::string text = withCrLf(file.read(kMemoCapacity + 1));
    if (text.size() > kMemoCapacity)
        throw Exception("Text exceeds memo capacity");
    // Written on a station of either kind: UTF-8, or the Western code page.
    Memo_ReadMe->setPlainText(QString::fromStdString(displayText(text)).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}
