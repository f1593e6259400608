/*
 * Hands out the process's one Scheme, built empty on first call.
 */
#include "config/Scheme.h"

Scheme &theScheme()
{
    static Scheme scheme;
    return scheme;
}
