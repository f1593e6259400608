#include "widgets/Fonts.h"

#include <cstring>

namespace {

struct FaceSubstitute
{
    const char *face;
    const char *family;
    // The face is heavy in itself: its stand-in is drawn bold whatever the
    // form asks.
    bool heavy;
};

// Chosen for similar widths, so captions fit the boxes the forms give them:
// the wide sans for the wide screen face, and for the heavy condensed display
// face the heaviest condensed sans the font packages have.
constexpr FaceSubstitute substitutes[] = {
    {"MS Sans Serif", "Liberation Sans", false},
    {"Tahoma", "Liberation Sans", false},
    {"Verdana", "DejaVu Sans", false},
    {"Impact", "DejaVu Sans Condensed", true},
};

} // namespace

QFont stationFont(const char *face, int pixelHeight, bool bold)
{
    QString family = QString::fromLatin1(face);
    for (const FaceSubstitute &substitute : substitutes) {
        if (std::strcmp(face, substitute.face) == 0) {
            family = QString::fromLatin1(substitute.family);
            bold = bold || substitute.heavy;
        }
    }
    QFont font;
    font.setFamilies(QStringList{family, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
