#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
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

    // The regular files of folder (no sub-folders, no links) whose names
    // match a "*" and "?" pattern without regard to case. False when the
    // folder could not be read to its end.
    static bool snapshot(const std::filesystem::path &folder, std::string_view pattern,
                         std::vector<std::string> &names);
};

bool matchesPattern(std::string_view pattern, std::string_view name);

} // namespace emuhandset
