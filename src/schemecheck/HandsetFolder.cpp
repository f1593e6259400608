#include "schemecheck/HandsetFolder.h"

#include "config/ProfileText.h"
#include "config/SplitList.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> splitComponents(const std::string &path)
{
    std::vector<std::string> parts = splitAt(path, "\\/");
    parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
    return parts;
}

std::optional<fs::path> matchEntry(const fs::path &folder, const std::string &name)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder / name, ec)))
        return folder / name;
    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (sameIgnoringAsciiCase(entry, name) && (!best || entry < *best))
            best = std::move(entry);
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
}

} // namespace

HandsetFolder::HandsetFolder(fs::path root)
{
    std::error_code ec;
    m_root = fs::canonical(root, ec);
    if (ec)
        m_root = fs::absolute(root).lexically_normal();
}

std::optional<fs::path> HandsetFolder::resolve(const std::string &handsetPath,
                                               std::string &problem) const
{
    const std::vector<std::string> parts = splitComponents(handsetPath);
    if (parts.empty() || parts[0].size() != 2 || parts[0][1] != ':'
        || !std::isalpha(static_cast<unsigned char>(parts[0][0]))) {
        problem = "not a handset path: it names no drive such as X:";
        return std::nullopt;
    }
    fs::path at = m_root;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string part = i == 0 ? parts[0].substr(0, 1) : parts[i];
        if (part == ".")
            continue;
        if (part == ".." || part.find(':') != std::string::npos) {
            problem = "the path leaves the handset folder";
            return std::nullopt;
        }
        const std::optional<fs::path> entry = matchEntry(at, part);
        std::error_code ec;
        const fs::path real = entry ? fs::canonical(*entry, ec) : fs::path();
        if (!entry || ec || !fs::is_directory(real, ec)) {
            problem = "no such folder on the handset";
            return std::nullopt;
        }
        if (!contains(real)) {
            problem = "the path leaves the handset folder";
            return std::nullopt;
        }
        at = real;
    }
    return at;
}

std::vector<std::string> HandsetFolder::files(const fs::path &folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular)
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool HandsetFolder::contains(const fs::path &path) const
{
    const auto [rootEnd, pathAt] = std::mismatch(m_root.begin(), m_root.end(), path.begin(), path.end());
    (void)pathAt;
    return rootEnd == m_root.end();
}
