#include "emuhandset/HandsetRoot.h"

#include "emuhandset/DevResult.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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

// The one entry of folder whose name is `name` exactly or, failing that, the
// first in byte order that differs only in letter case.
std::optional<fs::path> matchEntry(const fs::path &folder, std::string_view name)
{
    std::error_code ec;
    fs::path exact = folder / fs::path(std::string(name));
    if (fs::exists(fs::symlink_status(exact, ec)))
        return exact;
    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalsIgnoringCase(entry, name) && (!best || entry < *best))
            best = std::move(entry);
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
}

} // namespace

bool namesDrive(std::string_view handsetPath)
{
    const auto parts = splitPath(handsetPath);
    return !parts.empty() && isDrive(parts.front());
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
    fs::path real = fs::canonical(*entry, ec);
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

int32_t HandsetRoot::resolveFile(const fs::path &folder, std::string_view name, fs::path &out)
{
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string_view::npos)
        return DevOutside;
    const auto entry = matchEntry(folder, name);
    std::error_code ec;
    if (!entry || fs::symlink_status(*entry, ec).type() != fs::file_type::regular)
        return DevNotFound;
    out = *entry;
    return DevOk;
}

} // namespace emuhandset
