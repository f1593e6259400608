#include "emuhandset/FolderListing.h"

#include "emuhandset/HandsetRoot.h"

#include <algorithm>

namespace fs = std::filesystem;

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

bool listFiles(const fs::path &folder, std::string_view pattern, std::vector<std::string> &names)
{
    names.clear();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != fs::file_type::regular)
            continue;
        std::string name = it->path().filename().string();
        if (matchesPattern(pattern, name))
            names.push_back(std::move(name));
    }
    // std::string orders by unsigned byte, which is the order the search promises.
    std::sort(names.begin(), names.end());
    return !ec;
}

} // namespace emuhandset
