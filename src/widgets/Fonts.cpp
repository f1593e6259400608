#include "widgets/Fonts.h"

#include <cstring>

namespace {

struct FaceSubstitute
{
    const char *face;
    const char *family;
};

// Chosen for similar widths, so captions fit the boxes the forms give them:
// the narrow sans for the condensed display face, the wide one for the wide
// screen face.
constexpr FaceSubstitute substitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Impact", "Liberation Sans Narrow"},
};

} // namespace

QFont stationFont(const char *face, int pixelHeight, bool bold)
{
    QString family = QString::fromLatin1(face);
    for (const FaceSubstitute &substitute : substitutes) {
        if (std::strcmp(face, substitute.face) == 0)
            family = QString::fromLatin1(substitute.family);
    }
    QFont font;
    font.setFamilies(QStringList{family, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
