#include "job/CleanupPass.h"

#include "config/Scheme.h"
#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/SearchWalk.h"
#include "job/TThreadFmt.h"

bool CleanCustomFiles(TThreadFmt &job)
{
    job.enterStep(kStepCustomPass);
    const DevApi &api = job.api();
    const int32_t handle = job.row().deviceHandle;
    const Scheme &scheme = job.scheme();
    // Counted over the whole run, so the gauge gets at most nine steps.
    int entries = 0;
    // A file that won't go stays on the handset: the pass clears what it can,
    // then fails, so the handset never leaves the line under an "OK".
    bool anyStayed = false;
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
            // Named at once, under its folder's line: a close that fails
            // later still leaves every stayed file of the run in the log.
            if (api.DevDeleteFile(handle, name, &status) != 0) {
                anyStayed = true;
                ++job.record().stayed;
                job.AddLog(stayedFileLine(name));
            } else {
                ++job.record().customDeleted;
            }
            if (entries < 10)
                job.StepGauge(2);
        });
        if (api.DevFindClose(&findHandle) != 0 || !walked)
            return false;
    }
    return !anyStayed;
}
