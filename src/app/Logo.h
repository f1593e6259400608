#pragma once

#include <QImage>

#include <cstddef>

// A JPEG picture decoded with libjpeg into an RGB image. Throws Exception
// when the bytes are not a picture libjpeg can read.
QImage decodeJpeg(const unsigned char *data, size_t size);

// The About box's logo, stored in the program as JPEG (172 by 75 pixels).
QImage logoImage();
