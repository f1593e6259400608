/*
 * Turns a colour value into a QColor: with the top bit set, its low byte selects an application
 * palette role; otherwise its low three bytes are red, green and blue.
 */
#include "widgets/TColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QColor systemColor(uint32_t index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case clWindow & 0xFF: return palette.color(QPalette::Base);
    case clWindowText & 0xFF: return palette.color(QPalette::WindowText);
    case clHighlight & 0xFF: return palette.color(QPalette::Highlight);
    case clHighlightText & 0xFF: return palette.color(QPalette::HighlightedText);
    case clBtnFace & 0xFF: return palette.color(QPalette::Button);
    case clBtnText & 0xFF: return palette.color(QPalette::ButtonText);
    // Any other system index falls back to black.
    default: return QColor(Qt::black);
    }
}

} // namespace

QColor colorFromTColor(TColor color)
{
    if (color & 0x80000000u)
        return systemColor(color & 0xFF);
    // For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
