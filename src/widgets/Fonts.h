#pragma once

#include <QFont>
#include <QStringList>

// The font every window uses for a face named in the form design ("MS Sans
// Serif", "Tahoma", "Verdana", "Impact"), drawn from the fonts the station's
// Debian packages install. pixelHeight is the character height in pixels.
// A face not known here is asked for by its own name.
QFont stationFont(const char *face, int pixelHeight, bool bold);
