#include "emuhandset/HandsetRoot.h"

#include "emuhandset/DevResult.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace emuhandset {

namespace {

std::vector<std::string_view> splitPath(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of("\\/", start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isDrive(std::string_view part)
{
    return part.size() == 2 && lowerAscii(part[0]) >= 'a' && lowerAscii(part[0]) <= 'z' && part[1] == ':';
}

// The one entry of folder that `name` reaches (see pickEntry), read from the
// folder as it stands.
std::optional<fs::path> matchEntry(const fs::path &folder, std::string_view name)
{
    std::error_code ec;
    fs::path exact = folder / fs::path(std::string(name));
    if (fs::exists(fs::symlink_status(exact, ec)))
        return exact;
    std::vector<FolderEntry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back({it->path().filename().string()});
    const FolderEntry *entry = pickEntry(entries, name);
    if (!entry)
        return std::nullopt;
    return folder / entry->name;
}

bool isRegularFile(const fs::path &p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

} // namespace

fs::path stationFolder()
{
#ifdef _WIN32
    // The long-path form: without it a handset folder named like a device
    // (COM3) would be taken for the device itself.
    return fs::path(L"\\\\?\\" + fs::current_path().wstring());
#else
    return fs::current_path();
#endif
}

fs::path realPath(const fs::path &p, std::error_code &ec)
{
#ifdef _WIN32
    // The host file system shows no links there, and every path we build is
    // already absolute and plain, so an existing path is its own real path.
    if (!fs::exists(p, ec)) {
        if (!ec)
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    return p;
#else
    return fs::canonical(p, ec);
#endif
}

bool namesDrive(std::string_view handsetPath)
{
    const auto parts = splitPath(handsetPath);
    return !parts.empty() && isDrive(parts.front());
}

bool isBareName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

const FolderEntry *pickEntry(const std::vector<FolderEntry> &entries, std::string_view name)
{
    const FolderEntry *best = nullptr;
    for (const FolderEntry &entry : entries) {
        if (entry.name == name)
            return &entry;
        if (equalsIgnoringCase(entry.name, name) && (!best || entry.name < best->name))
            best = &entry;
    }
    return best;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

int32_t HandsetRoot::resolveFolder(const char *handsetPath, fs::path &out) const
{
    if (!handsetPath)
        return DevBadArgument;
    if (!namesDrive(handsetPath))
        return DevOutside;
    const auto parts = splitPath(handsetPath);

    fs::path at = m_root;
    if (int32_t r = step(at, parts.front().substr(0, 1)); r != DevOk)
        return r;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == ".")
            continue;
        if (parts[i] == ".." || parts[i].find(':') != std::string_view::npos)
            return DevOutside;
        if (int32_t r = step(at, parts[i]); r != DevOk)
            return r;
    }
    out = at;
    return DevOk;
}

// Moves one folder down and proves, before anything is read there, that a
// symbolic link on the way has not led out of the handset.
int32_t HandsetRoot::step(fs::path &at, std::string_view component) const
{
    const auto entry = matchEntry(at, component);
    if (!entry)
        return DevNotFound;
    std::error_code ec;
    fs::path real = realPath(*entry, ec);
    if (ec)
        return DevNotFound;
    if (!contains(real))
        return DevOutside;
    if (!fs::is_directory(real, ec))
        return DevNotFound;
    at = std::move(real);
    return DevOk;
}

bool HandsetRoot::contains(const fs::path &p) const
{
    auto [rootEnd, pathAt] = std::mismatch(m_root.begin(), m_root.end(), p.begin(), p.end());
    (void)pathAt;
    return rootEnd == m_root.end();
}

bool HandsetRoot::isDrillFile(const fs::path &file) const
{
#ifdef _WIN32
    // Proving identity there opens both files, several round trips to the
    // file layer's server each, and a search asks it of every entry. Two files
    // that differ in size or last write time are not one file, and a plain
    // attribute read tells that without opening either.
    WIN32_FILE_ATTRIBUTE_DATA a, b;
    if (GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &a)
        && GetFileAttributesExW(drillFile().c_str(), GetFileExInfoStandard, &b)
        && (a.nFileSizeLow != b.nFileSizeLow || a.nFileSizeHigh != b.nFileSizeHigh
            || CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) != 0))
        return false;
#endif
    // Compared by identity, so neither another name of the same file nor a
    // link leading back to the top folder reaches it.
    std::error_code ec;
    return fs::equivalent(file, drillFile(), ec);
}

bool HandsetRoot::readFolder(const fs::path &folder, std::vector<FolderEntry> &entries) const
{
    entries.clear();
    std::error_code ec;
    const bool hasDrill = fs::exists(drillFile(), ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const bool regular = it->symlink_status(typeError).type() == fs::file_type::regular;
        entries.push_back({it->path().filename().string(), regular && !(hasDrill && isDrillFile(it->path()))});
    }
    // std::string orders by unsigned byte, which is the order the search promises.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    return !ec;
}

int32_t HandsetRoot::resolveFile(const fs::path &folder, std::string_view name, fs::path &out) const
{
    if (!isBareName(name))
        return DevOutside;
    const auto entry = matchEntry(folder, name);
    if (!entry || !isRegularFile(*entry) || isDrillFile(*entry))
        return DevNotFound;
    out = *entry;
    return DevOk;
}

} // namespace emuhandset
