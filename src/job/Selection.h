#pragma once

#include "config/Scheme.h"

// Whether the system-file pass selects `name`: a delete prefix occurs in it
// (a contiguous, case-sensitive byte run anywhere in the name) and no remain
// token does. A selected name takes one entry of the deletion table however
// many prefixes occur in it: a second entry would hand the library a delete of
// a file the first one already took, and fail the pass.
bool isSelected(const char *name, const Scheme &scheme);

// The slot of the first delete prefix, in list order, that occurs in `name`;
// -1 when none does. A remain token may still spare the name.
int firstPrefixIn(const char *name, const Scheme &scheme);

// Whether a remain token spares `name` (only asked of names a prefix selects).
bool spareByRemain(const char *name, const Scheme &scheme);
