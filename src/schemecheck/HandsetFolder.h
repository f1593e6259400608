#pragma once

#include "emuhandset/HandsetRoot.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// An emulated handset as the shipped device-mode library keeps it, read with
// the library's own path rules and listing, so that the dry run finds exactly
// the folders and files a station would. This only turns the library's
// refusals into the report's problem texts.
class HandsetFolder
{
public:
    explicit HandsetFolder(const std::filesystem::path &root);

    // The host folder a handset path names, or nothing with `problem` saying
    // why the library would refuse it.
    std::optional<std::filesystem::path> resolve(const std::string &handsetPath,
                                                 std::string &problem) const;

    // The regular files of a folder, in byte order, as a search lists them;
    // nothing, with `problem` set, when the folder cannot be read, for then
    // the search fails on a station too.
    static std::optional<std::vector<std::string>> files(const std::filesystem::path &folder,
                                                         std::string &problem);

private:
    emuhandset::HandsetRoot m_root;
};
