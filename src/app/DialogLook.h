#pragma once

#include <QColor>
#include <QFont>

#include <cstdint>

// The dialogs' fonts and colours as the form design names them: a face with
// a character height in pixels, and colour values 0x00BBGGRR (a value with
// the top bit set names a system colour by its index in the low byte).
QFont dialogFont(const char *face, int pixelHeight, bool bold);
QColor dialogColor(uint32_t formColor);

// A plain area filled with `formColor`, as the form design's panels are.
void fillBackground(QWidget *widget, uint32_t formColor);
