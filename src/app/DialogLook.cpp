/*
 * Turns form-design colour codes into Qt colours: a code with the top bit set picks a palette role
 * by its low byte, and any other code is read as red, green and blue bytes from low to high.
 */
#include "app/DialogLook.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

QFont dialogFont(const char *face, int pixelHeight, bool bold)
{
    QFont font(QString::fromLatin1(face));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QColor dialogColor(uint32_t formColor)
{
    if (formColor & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (formColor & 0xFF) {
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x0F: return palette.color(QPalette::Button);
        default: return Qt::black;
        }
    }
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(formColor & 0xFF, (formColor >> 8) & 0xFF, (formColor >> 16) & 0xFF);
}

void fillBackground(QWidget *widget, uint32_t formColor)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, dialogColor(formColor));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
