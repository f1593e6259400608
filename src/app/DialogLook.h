#pragma once

#include "widgets/TColor.h"

class QWidget;

// The form design's colours on a dialog's controls.
// A plain area filled with `color`, as the design's panels are.
void fillBackground(QWidget *widget, TColor color);
void setTextColor(QWidget *widget, TColor color);
