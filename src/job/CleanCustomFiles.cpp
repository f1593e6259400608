#include "job/CleanupPass.h"

#include "config/Scheme.h"
#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/SearchWalk.h"
#include "job/TThreadFmt.h"

bool CleanCustomFiles(TThreadFmt &job)
{
    const DevApi &api = job.api();
    const int32_t handle = job.row().deviceHandle;
    const Scheme &scheme = job.scheme();
    // Counted over the whole run, so the gauge gets at most nine steps.
    int entries = 0;
    uint16_t status = 0;
    for (int f = 0; f < listLength(scheme.customFPath); ++f) {
        const std::string &folder = scheme.customFPath[static_cast<size_t>(f)];
        job.AddLog("--->Delete File[" + folder + "]");
        if (job.abandoned())
            return false;
        int32_t findHandle = 0;
        const int32_t found = api.DevFindFirst(handle, folder.c_str(), "*.*", 1, &findHandle, &status);
        if (found == DEV_FIND_NO_FILE)
            continue;
        // A folder that can't be searched may still hold files.
        if (found != 0)
            return false;
        const bool walked = walkSearch(job, findHandle, [&](const char *name) {
            ++entries;
            // An entry that won't go (a sub-folder, say) doesn't stop the pass.
            api.DevDeleteFile(handle, name, &status);
            if (entries < 10)
                job.StepGauge(2);
        });
        if (api.DevFindClose(&findHandle) != 0 || !walked)
            return false;
    }
    return true;
}
