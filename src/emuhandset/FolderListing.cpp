/*
 * Matches file names against wildcard patterns and filters a folder's entries down to the names a
 * search lists, keeping the entries' order.
 */
#include "emuhandset/FolderListing.h"

namespace emuhandset {

bool matchesPattern(std::string_view pattern, std::string_view name)
{
    // On FAT "*.*" names every file, those without a dot too.
    if (pattern == "*.*")
        return true;
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> filesMatching(const std::vector<FolderEntry> &entries, std::string_view pattern)
{
    std::vector<std::string> names;
    for (const FolderEntry &entry : entries) {
        if (entry.file && matchesPattern(pattern, entry.name))
            names.push_back(entry.name);
    }
    return names;
}

} // namespace emuhandset
