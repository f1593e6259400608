#include "job/CleanupPass.h"

#include "config/Scheme.h"
#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/SearchWalk.h"
#include "job/Selection.h"
#include "job/TThreadFmt.h"

#include <array>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr int kTableEntries = 512;
using DeletionTable = std::array<std::array<char, kNameSize>, kTableEntries>;
static_assert(sizeof(DeletionTable) == 32768);

enum class Search { Failed, Complete, TableFull };

// The names that earlier rounds of this run deleted. A later round that
// selects one of them again has met a file whose delete answered success and
// left it: without this the rounds would go on for as long as the library
// keeps answering so.
using DeletedNames = std::set<std::string>;

// One search of the system-file path, collecting the selected names. A search
// that selects more names than the table holds comes back TableFull: the names
// beyond it are left for the next round.
Search findSelected(TThreadFmt &job, const DeletedNames &deletedBefore, DeletionTable &table, int &count)
{
    table = {};
    count = 0;
    job.enterStep(kStepSystemSearch);
    job.AddLog("--->Find File...");
    if (job.abandoned())
        return Search::Failed;
    int32_t findHandle = 0;
    uint16_t status = 0;
    if (job.api().DevFindFirst(job.row().deviceHandle, job.scheme().sysFPath.c_str(), "*.*", 1,
                               &findHandle, &status) != 0)
        return Search::Failed;
    bool tableFull = false;
    std::string stayed;
    const bool walked = walkSearch(job, findHandle, [&](const char *name) {
        if (!isSelected(name, job.scheme()))
            return;
        if (stayed.empty() && deletedBefore.count(name) != 0)
            stayed = name;
        if (count == kTableEntries) {
            tableFull = true;
            return;
        }
        std::memcpy(table[static_cast<size_t>(count++)].data(), name, kNameSize);
    });
    job.api().DevFindClose(&findHandle);
    if (!walked)
        return Search::Failed;
    if (!stayed.empty()) {
        // An earlier round's delete left it: the delete failed, not the search.
        job.enterStep(kStepSystemDelete);
        job.AddLog(stayedFileLine(stayed.c_str()));
        return Search::Failed;
    }
    job.AddLog("find file ok");
    job.SetGauge(20);
    if (!job.pause(200))
        return Search::Failed;
    return tableFull ? Search::TableFull : Search::Complete;
}

bool deleteSelected(TThreadFmt &job, const DeletionTable &table, int count)
{
    job.enterStep(kStepSystemDelete);
    job.AddLog("--->Delete File...");
    uint16_t status = 0;
    for (int i = 0; i < count; ++i) {
        if (job.abandoned())
            return false;
        if (job.api().DevDeleteFile(job.row().deviceHandle, table[static_cast<size_t>(i)].data(), &status) != 0)
            return false;
        ++job.record().systemDeleted;
        if (!job.pause(50))
            return false;
        job.StepGauge(1);
    }
    job.AddLog("--->delete file ok");
    return true;
}

} // namespace

bool CleanSystemFiles(TThreadFmt &job)
{
    DeletionTable table;
    DeletedNames deleted;
    for (;;) {
        int count = 0;
        const Search search = findSelected(job, deleted, table, count);
        if (search == Search::Failed)
            return false;
        if (count == 0)
            return true;
        if (!deleteSelected(job, table, count))
            return false;
        if (search == Search::Complete)
            return true;
        // The table was full: search again for the selected names it couldn't hold.
        for (int i = 0; i < count; ++i)
            deleted.emplace(table[static_cast<size_t>(i)].data());
    }
}
