#pragma once

#include "config/Scheme.h"

// How many times the system-file pass appends `name` to its deletion table:
// once for every delete prefix that occurs in it (a contiguous, case-sensitive
// byte run anywhere in the name), unless a remain token occurs in it too.
int selectionCount(const char *name, const Scheme &scheme);

// Whether a remain token spares `name` (only asked of names a prefix selects).
bool spareByRemain(const char *name, const Scheme &scheme);
