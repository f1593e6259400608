#include "widgets/TBltBitmap.h"

void TBltBitmap::makeLike(const QImage &other)
{
    QImage::operator=(QImage(other.size(), QImage::Format_RGB32));
}
