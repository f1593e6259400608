/*
 * Implements the HandsetFolder model. The constructor canonicalises the root and reads its drill
 * to decide the connect. search resolves a handset path, reads that folder into m_folders only on
 * its first use, and makes it the current folder. deleteFile then edits the current folder's entry
 * list and adds to its deleted log. holds only looks at folders already read, so it sees the model
 * after deletes, not the disk. A deleteFile before any search has reached a folder fails with a
 * fixed reason.
 */
#include "schemecheck/HandsetFolder.h"

#include "emuhandset/DevResult.h"
#include "emuhandset/FolderListing.h"

#include <algorithm>

namespace fs = std::filesystem;
using emuhandset::FolderEntry;

namespace {

// The connect timeout the format job asks the library for.
constexpr int kConnectTimeoutMs = 40000;

// The library keeps a handset by its canonical folder; a root that cannot be
// made canonical is missing, and every path in it is then not found.
fs::path canonicalRoot(const fs::path &root)
{
    std::error_code ec;
    fs::path real = fs::canonical(root, ec);
    // On error it falls back to the absolute, lexically normalised path, so a missing root still
    // gives a stable map key.
    return ec ? fs::absolute(root).lexically_normal() : real;
}

std::string refusedName(const std::string &name)
{
    // A backslash is checked first, so a name that holds both a backslash and a colon gets the
    // backslash reason.
    if (name.find('\\') != std::string::npos)
        return "the library refuses the name: it holds a backslash, which the library reads as a path separator";
    if (name.find(':') != std::string::npos)
        return "the library refuses the name: it holds a colon, which the library reads as a drive";
    return "the library refuses the name as a path";
}

} // namespace

// The connect checks run in order: an unreadable drill, then refuse_connect, then slowness. A
// connectMs of exactly 40000 already fails, while 39999 connects.
HandsetFolder::HandsetFolder(const fs::path &root) : m_root(canonicalRoot(root))
{
    if (!emuhandset::Drill::read(m_root.drillFile(), m_drill))
        m_connectProblem = "its drill file handset.ini cannot be read or holds what the library does not understand";
    else if (m_drill.refuseConnect)
        m_connectProblem = "its drill refuses the connect (refuse_connect=1)";
    else if (m_drill.connectMs >= kConnectTimeoutMs)
        m_connectProblem = "its drill makes it take " + std::to_string(m_drill.connectMs)
                         + " ms to enter service mode, past the job's 40 s connect timeout";
}

std::optional<fs::path> HandsetFolder::resolve(const std::string &handsetPath, std::string &problem) const
{
    // The library refuses a path without a drive as one that leaves the
    // handset; the report says more precisely what is wrong with it.
    if (!emuhandset::namesDrive(handsetPath)) {
        problem = "not a handset path: it names no drive such as X:";
        return std::nullopt;
    }
    fs::path real;
    // Any result other than DevOk or DevOutside is reported as a missing folder.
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

std::optional<std::vector<std::string>> HandsetFolder::search(const std::string &handsetPath, std::string &problem)
{
    const auto real = resolve(handsetPath, problem);
    if (!real)
        return std::nullopt;
    // Later searches reuse the already edited entries, so deletes carry over between rounds.
    // m_current stays valid because std::map never moves a node on insert.
    auto it = m_folders.find(*real);
    if (it == m_folders.end()) {
        Folder folder;
        if (!m_root.readFolder(*real, folder.entries)) {
            problem = "the folder cannot be read";
            return std::nullopt;
        }
        it = m_folders.emplace(*real, std::move(folder)).first;
    }
    m_current = &it->second;
    // The job searches with "*.*", which on the handset names every file.
    return emuhandset::filesMatching(m_current->entries, "*.*");
}

std::string HandsetFolder::deleteFile(const std::string &name)
{
    // In the library's own order: the drill first, then the name, then the file.
    if (!m_current)
        return "no search has reached a folder yet";
    // The drill test comes before any name check, so even a name with no file fails with the
    // drill's reason when it holds the drill text.
    if (!m_drill.failDelete.empty() && name.find(m_drill.failDelete) != std::string::npos)
        return "the handset's drill fails deletes of names holding \"" + m_drill.failDelete + "\"";
    if (!emuhandset::isBareName(name))
        return refusedName(name);
    std::vector<FolderEntry> &entries = m_current->entries;
    const FolderEntry *entry = emuhandset::pickEntry(entries, name);
    if (entry && !entry->file)
        return "the name reaches a link, a folder or the drill file, which the library never deletes";
    // With no entry found, the deleted log, compared without regard to case, tells a repeated
    // delete apart from a name that was never there.
    if (!entry) {
        const auto &gone = m_current->deleted;
        const bool deletedBefore = std::any_of(gone.begin(), gone.end(), [&](const std::string &d) {
            return emuhandset::equalsIgnoringCase(d, name);
        });
        return deletedBefore ? "an earlier delete already took the file" : "no file has that name";
    }
    // The entry's own name is logged before the erase, which invalidates entry. The erase position
    // comes from the pointer's offset into the vector.
    m_current->deleted.push_back(entry->name);
    entries.erase(entries.begin() + (entry - entries.data()));
    return std::string();
}

const HandsetFolder::Folder *HandsetFolder::folderOf(const std::string &handsetPath) const
{
    std::string problem;
    const auto real = resolve(handsetPath, problem);
    if (!real)
        return nullptr;
    const auto it = m_folders.find(*real);
    return it == m_folders.end() ? nullptr : &it->second;
}

bool HandsetFolder::holds(const std::string &handsetPath, const std::string &name) const
{
    const Folder *folder = folderOf(handsetPath);
    // A folder never read counts as still holding every file.
    if (!folder)
        return true;
    // The name comparison is exact and case-sensitive, unlike the lookup in the delete log.
    return std::any_of(folder->entries.begin(), folder->entries.end(),
                       [&](const FolderEntry &e) { return e.name == name; });
}
