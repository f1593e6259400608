#include "schemecheck/HandsetFolder.h"

#include "emuhandset/DevResult.h"
#include "emuhandset/FolderListing.h"

namespace fs = std::filesystem;

namespace {

// The library keeps a handset by its canonical folder; a root that cannot be
// made canonical is missing, and every path in it is then not found.
fs::path canonicalRoot(const fs::path &root)
{
    std::error_code ec;
    fs::path real = fs::canonical(root, ec);
    return ec ? fs::absolute(root).lexically_normal() : real;
}

} // namespace

HandsetFolder::HandsetFolder(const fs::path &root) : m_root(canonicalRoot(root)) {}

std::optional<fs::path> HandsetFolder::resolve(const std::string &handsetPath, std::string &problem) const
{
    // The library refuses a path without a drive as one that leaves the
    // handset; the report says more precisely what is wrong with it.
    if (!emuhandset::namesDrive(handsetPath)) {
        problem = "not a handset path: it names no drive such as X:";
        return std::nullopt;
    }
    fs::path real;
    switch (m_root.resolveFolder(handsetPath.c_str(), real)) {
    case emuhandset::DevOk:
        return real;
    case emuhandset::DevOutside:
        problem = "the path leaves the handset folder";
        return std::nullopt;
    default:
        problem = "no such folder on the handset";
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> HandsetFolder::files(const fs::path &folder, std::string &problem)
{
    std::vector<std::string> names;
    // The job searches with "*.*", which on the handset names every file.
    if (!emuhandset::listFiles(folder, "*.*", names)) {
        problem = "the folder cannot be read";
        return std::nullopt;
    }
    return names;
}
