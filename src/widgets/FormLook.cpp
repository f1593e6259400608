#include "widgets/FormLook.h"

#include <QPalette>
#include <QWidget>

#include <initializer_list>

namespace {

// Colours the role for the enabled states only (focused window or not): the
// Disabled group keeps the platform's greyed colour, so a disabled control
// reads as disabled at a glance.
void setRoleColor(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, TColor color)
{
    QPalette palette = widget->palette();
    const QColor value = colorFromTColor(color);
    for (const QPalette::ColorRole role : roles) {
        palette.setColor(QPalette::Active, role, value);
        palette.setColor(QPalette::Inactive, role, value);
    }
    widget->setPalette(palette);
}

} // namespace

void fillBackground(QWidget *widget, TColor color)
{
    // A panel filled in every state: a disabled panel keeps the design's colour.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colorFromTColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColor(QWidget *widget, TColor color)
{
    setRoleColor(widget, {QPalette::WindowText, QPalette::ButtonText}, color);
}
