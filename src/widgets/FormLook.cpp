#include "widgets/FormLook.h"

#include <QPalette>
#include <QWidget>

namespace {

void setRoleColor(QWidget *widget, QPalette::ColorRole role, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colorFromTColor(color));
    widget->setPalette(palette);
}

} // namespace

void fillBackground(QWidget *widget, TColor color)
{
    setRoleColor(widget, QPalette::Window, color);
    widget->setAutoFillBackground(true);
}

void setTextColor(QWidget *widget, TColor color)
{
    setRoleColor(widget, QPalette::WindowText, color);
    setRoleColor(widget, QPalette::ButtonText, color);
}
