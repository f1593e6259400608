#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// An emulated handset as the shipped device-mode library keeps it: a folder
// whose one-letter sub-folders are the drives, so X:\sys is <root>/X/sys.
class HandsetFolder
{
public:
    explicit HandsetFolder(std::filesystem::path root);

    // The host folder a handset path names: "\" and "/" both separate,
    // components match without regard to letter case (an exact match first),
    // "." stays, and a path without a drive, with "..", or reaching outside the
    // root through a link is refused. On failure `problem` says why.
    std::optional<std::filesystem::path> resolve(const std::string &handsetPath,
                                                 std::string &problem) const;

    // The regular files of a folder, in byte order, as a search lists them.
    static std::vector<std::string> files(const std::filesystem::path &folder);

private:
    bool contains(const std::filesystem::path &path) const;

    std::filesystem::path m_root;
};
