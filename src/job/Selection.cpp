/*
 * Decides which system-file names the pass deletes, by plain substring search against the scheme's
 * prefix and remain lists.
 */
#include "job/Selection.h"

#include <cstring>

bool spareByRemain(const char *name, const Scheme &scheme)
{
    const int remains = listLength(scheme.remainSysF);
    for (int r = 0; r < remains; ++r) {
        if (std::strstr(name, scheme.remainSysF[static_cast<size_t>(r)].c_str()))
            return true;
    }
    return false;
}

int firstPrefixIn(const char *name, const Scheme &scheme)
{
    const int prefixes = listLength(scheme.delSysFPrefix);
    for (int p = 0; p < prefixes; ++p) {
        if (std::strstr(name, scheme.delSysFPrefix[static_cast<size_t>(p)].c_str()))
            return p;
    }
    return -1;
}

bool isSelected(const char *name, const Scheme &scheme)
{
    // Prefixes are tested first, so remain tokens are only searched for names a prefix matched:
    // "log_a.txt" with prefix "log" and remain "a.txt" is spared.
    return firstPrefixIn(name, scheme) >= 0 && !spareByRemain(name, scheme);
}
