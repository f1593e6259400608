#pragma once

#include "widgets/TColor.h"

class QWidget;

// The form design's colours on a window's controls.
// A plain area filled with `color`, as the design's panels are.
void fillBackground(QWidget *widget, TColor color);
// The caption colour of a label or a button.
void setTextColor(QWidget *widget, TColor color);
