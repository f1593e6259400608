/*
 * Builds the fixed-size About dialog from two stacked bands at fixed pixel positions in a 371 by
 * 135 client area: the upper band holds the logo and two bold names, and the lower band holds a
 * white caption label. The caption label is created empty and only filled when the dialog is
 * shown, through FormShow. The constructor centres the dialog on its owner.
 */
#include "app/TForm_About.h"

#include "app/FrameCentring.h"
#include "app/Logo.h"
#include "app/PictureBox.h"
#include "widgets/ErrorDisplay.h"
#include "widgets/FormLook.h"
#include "widgets/Fonts.h"

#include <QFrame>
#include <QLabel>

namespace {

constexpr int kClientWidth = 371;
constexpr int kClientHeight = 135;
constexpr TColor kSteelBlue = 0xC08000;

// Each band spans the full client width, so the bands, 105 and 25 pixels high, fill 130 of the 135
// pixels.
QFrame *band(QWidget *parent, int top, int height, TColor color)
{
    auto *panel = new QFrame(parent);
    panel->setGeometry(0, top, kClientWidth, height);
    fillBackground(panel, color);
    return panel;
}

QLabel *text(QWidget *parent, const char *caption, const QFont &font, TColor color)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

} // namespace

TForm_About::TForm_About(QWidget *owner, std::string captionText)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                         | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_captionText(std::move(captionText))
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(kClientWidth, kClientHeight);
    fillBackground(this, clBtnFace);

    Panel1 = band(this, 0, 105, clHighlightText);
    Image1 = new PictureBox(Panel1);
    Image1->setGeometry(8, 8, 169, 73);
    // Drawn unscaled from the top-left corner; the box clips what is larger.
    Image1->setPicture(logoImage());
    StaticText1 = text(Panel1, "Tolvik Communication", stationFont("Tahoma", 16, true), clBlack);
    StaticText1->setGeometry(184, 16, 178, 23);
    Label2 = text(Panel1, "Brisklon  Tool", stationFont("Tahoma", 13, true), clBlack);
    Label2->setGeometry(248, 41, 102, 16);

    Panel2 = band(this, 105, 25, kSteelBlue);
    Label3 = text(Panel2, "", stationFont("Verdana", 13, true), clWhite);
    Label3->move(12, 4);
    centreOnOwner(this, owner);
}

void TForm_About::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runHandler(this, [this] { FormShow(); });
}

void TForm_About::FormShow()
{
    // The label was created empty and given only a position, so adjustSize must follow the text to
    // give it a size that fits.
    Label3->setText(QString::fromLocal8Bit(m_captionText));
    Label3->adjustSize();
}
