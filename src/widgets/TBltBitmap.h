#pragma once

#include <QImage>

// An off-screen overlay for the gauge's composition: 32-bit pixels, so that
// combining overlays bit by bit gives exact colours.
class TBltBitmap : public QImage
{
public:
    // Gives the bitmap the width, height and pixel density of another; its
    // pixels are then undefined until painted. A bitmap that has them
    // already keeps its memory.
    void makeLike(const QImage &other);
    // The same for a size in device pixels and a density.
    void makeSized(QSize size, qreal devicePixelRatio);
};
