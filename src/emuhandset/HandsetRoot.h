#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace emuhandset {

// One entry of a handset folder. `file` marks what a search lists and a delete
// may remove: a regular file of the handset, never a link, a sub-folder or
// the drill file.
struct FolderEntry
{
    std::string name;
    bool file = false;
};

// The folder that stands for one handset: its drives are the one-letter
// sub-folders, so X:\sys is <root>/X/sys. Every path the tool hands over is
// resolved here, and nothing outside the root is ever reached.
class HandsetRoot
{
public:
    HandsetRoot() = default;
    // root must be canonical (no symbolic links, absolute).
    explicit HandsetRoot(std::filesystem::path root) : m_root(std::move(root)) {}

    const std::filesystem::path &path() const { return m_root; }

    // The fault drills sit in the top folder, above every drive. The handset
    // itself has no such file: no search lists it and no delete removes it,
    // whatever name, letter case or link reaches it.
    static constexpr std::string_view kDrillFileName = "handset.ini";
    std::filesystem::path drillFile() const { return m_root / kDrillFileName; }

    // Resolves a handset folder ("C:\sys", "c:/Sys/") to the canonical host
    // folder. Components match without regard to letter case, as on FAT.
    // Returns a DevResult: DevOutside for anything that would leave the root.
    int32_t resolveFolder(const char *handsetPath, std::filesystem::path &out) const;

    // Every entry of a folder that resolveFolder gave, in byte order. False
    // when the folder could not be read to its end; entries then holds what
    // was read.
    bool readFolder(const std::filesystem::path &folder, std::vector<FolderEntry> &entries) const;

    // Resolves a bare file name inside a folder that resolveFolder gave. Only a
    // file of the handset answers (see FolderEntry), never a link, a folder or
    // the drill file.
    int32_t resolveFile(const std::filesystem::path &folder, std::string_view name,
                        std::filesystem::path &out) const;

private:
    int32_t step(std::filesystem::path &at, std::string_view component) const;
    bool contains(const std::filesystem::path &p) const;
    // Whether a regular file is the drill file under another name (a hard link).
    bool isDrillFile(const std::filesystem::path &file) const;

    std::filesystem::path m_root;
};

// The current directory, the station folder, as the handsets are reached from it.
std::filesystem::path stationFolder();

// The real path of an existing entry, its links resolved (what a HandsetRoot
// is built on); ec set when there is no such entry.
std::filesystem::path realPath(const std::filesystem::path &p, std::error_code &ec);

// Whether a handset path starts with a drive such as "X:". A path without
// one is a host path, and every handset refuses it.
bool namesDrive(std::string_view handsetPath);

// Whether a delete may name `name`: a bare name, never empty, "." or "..",
// nor one holding a separator or a drive's colon.
bool isBareName(std::string_view name);

// The entry a name reaches among a folder's entries (in byte order): its own
// spelling, else the first that differs from it only in letter case.
const FolderEntry *pickEntry(const std::vector<FolderEntry> &entries, std::string_view name);

// ASCII letters compared without regard to case; every other byte exactly,
// whatever locale the program that loaded us has set.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace emuhandset
