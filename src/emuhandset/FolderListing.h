#pragma once

#include "emuhandset/HandsetRoot.h"

#include <string>
#include <string_view>
#include <vector>

namespace emuhandset {

// What a search lists of a folder read by HandsetRoot::readFolder: the names
// of its files that match a "*" and "?" pattern without regard to case, bare
// and in byte order.
std::vector<std::string> filesMatching(const std::vector<FolderEntry> &entries, std::string_view pattern);

bool matchesPattern(std::string_view pattern, std::string_view name);

} // namespace emuhandset
