#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace emuhandset {

// One open search: the folder's file names as they were when it began, so that
// deletes during the walk neither skip nor repeat an entry.
struct FolderSearch
{
    int32_t owner = 0;               // the device handle that opened it
    std::vector<std::string> names;  // bare names, in byte order
    size_t current = 0;
    std::mutex mutex;
};

} // namespace emuhandset
