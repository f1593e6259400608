/*
 * The image is reallocated as 32-bit RGB only when size or format differ; the density is always
 * set.
 */
#include "widgets/TBltBitmap.h"

void TBltBitmap::makeLike(const QImage &other)
{
    makeSized(other.size(), other.devicePixelRatio());
}

void TBltBitmap::makeSized(QSize size, qreal devicePixelRatio)
{
    if (this->size() != size || format() != QImage::Format_RGB32)
        QImage::operator=(QImage(size, QImage::Format_RGB32));
    setDevicePixelRatio(devicePixelRatio);
}
