#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace emuhandset {

// The regular files of folder (no sub-folders, no links) whose names match a
// "*" and "?" pattern without regard to case, as bare names in byte order:
// what a search on the handset lists. False when the folder could not be read
// to its end; names then holds what was read.
bool listFiles(const std::filesystem::path &folder, std::string_view pattern,
               std::vector<std::string> &names);

bool matchesPattern(std::string_view pattern, std::string_view name);

} // namespace emuhandset
