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

int selectionCount(const char *name, const Scheme &scheme)
{
    const int prefixes = listLength(scheme.delSysFPrefix);
    int count = 0;
    for (int p = 0; p < prefixes; ++p) {
        // The remain test gives the same answer for every prefix, but the
        // table takes the name once per prefix that occurs in it.
        if (std::strstr(name, scheme.delSysFPrefix[static_cast<size_t>(p)].c_str())
            && !spareByRemain(name, scheme))
            ++count;
    }
    return count;
}
