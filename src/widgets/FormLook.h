#pragma once

#include "widgets/TColor.h"

class QWidget;

// The form design's colours on a window's controls.
// A plain area filled with `color`, as the design's panels are.
void fillBackground(QWidget *widget, TColor color);
// The caption colour of a label or a button while it is enabled; disabled, it
// shows the platform's greyed text as every other disabled control does.
void setTextColor(QWidget *widget, TColor color);
