#include "job/SearchWalk.h"

#include "devlink/DevLink.h"
#include "job/TThreadFmt.h"

bool walkSearch(TThreadFmt &job, int32_t findHandle, const std::function<void(const char *name)> &visit)
{
    const DevApi &api = job.api();
    do {
        if (job.abandoned())
            return false;
        // Zeroed and ended by us: a library that fills the whole buffer, or
        // none of it, still leaves a proper text.
        char name[kNameSize] = {};
        int32_t entryValue = 0;
        api.DevFindGetName(findHandle, name, kNameSize, &entryValue);
        name[kNameSize - 1] = '\0';
        visit(name);
        if (job.abandoned())
            return false;
    } while (api.DevFindNext(findHandle) == 0);
    return true;
}
