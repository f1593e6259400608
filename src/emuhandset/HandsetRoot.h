#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace emuhandset {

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

    // Resolves a handset folder ("C:\sys", "c:/Sys/") to the canonical host
    // folder. Components match without regard to letter case, as on FAT.
    // Returns a DevResult: DevOutside for anything that would leave the root.
    int32_t resolveFolder(const char *handsetPath, std::filesystem::path &out) const;

    // Resolves a bare file name inside a folder that resolveFolder gave. Only a
    // regular file answers, never a link or a folder.
    static int32_t resolveFile(const std::filesystem::path &folder, std::string_view name,
                               std::filesystem::path &out);

private:
    int32_t step(std::filesystem::path &at, std::string_view component) const;
    bool contains(const std::filesystem::path &p) const;

    std::filesystem::path m_root;
};

// Whether a handset path starts with a drive such as "X:". A path without
// one is a host path, and every handset refuses it.
bool namesDrive(std::string_view handsetPath);

// ASCII letters compared without regard to case; every other byte exactly,
// whatever locale the program that loaded us has set.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace emuhandset
