#pragma once

#include <QImage>

// An off-screen overlay for the gauge's composition: 32-bit pixels, so that
// combining overlays bit by bit gives exact colours.
class TBltBitmap : public QImage
{
public:
    // Gives the bitmap the width and height of another; its pixels are then
    // undefined until painted.
    void makeLike(const QImage &other);
};
