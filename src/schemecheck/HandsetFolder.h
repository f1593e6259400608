#pragma once

#include "emuhandset/Drill.h"
#include "emuhandset/HandsetRoot.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// An emulated handset as the shipped device-mode library keeps it, read with
// the library's own path rules, listing and drill reader, so that the dry run
// finds exactly the folders and files a station would. Deletes change only
// this model, folder by folder as the library would change the disk; the
// disk itself is never touched.
class HandsetFolder
{
public:
    explicit HandsetFolder(const std::filesystem::path &root);

    // Why a connect to this handset fails (its drill file refuses it or
    // cannot be read, or it is slower than the job waits); empty when it
    // succeeds.
    const std::string &connectProblem() const { return m_connectProblem; }
    const emuhandset::Drill &drill() const { return m_drill; }

    // The host folder a handset path names, or nothing with `problem` saying
    // why the library would refuse it.
    std::optional<std::filesystem::path> resolve(const std::string &handsetPath,
                                                 std::string &problem) const;

    // A search with "*.*", as the passes make it: the files it lists (none
    // when the folder holds no file), or nothing, with `problem` set, when the
    // search fails. A search that reaches its folder makes it the folder
    // later deletes work in, as on the handset.
    std::optional<std::vector<std::string>> search(const std::string &handsetPath, std::string &problem);

    // A delete of `name` in the folder of the latest search: empty when the
    // library deletes a file, otherwise why it answers nonzero.
    std::string deleteFile(const std::string &name);

    // Whether the file `name` is still in the folder that `handsetPath` names.
    bool holds(const std::string &handsetPath, const std::string &name) const;

private:
    struct Folder
    {
        std::vector<emuhandset::FolderEntry> entries;
        std::vector<std::string> deleted; // entries removed so far
    };
    const Folder *folderOf(const std::string &handsetPath) const;

    emuhandset::HandsetRoot m_root;
    emuhandset::Drill m_drill;
    std::string m_connectProblem;
    std::map<std::filesystem::path, Folder> m_folders; // read on first use
    Folder *m_current = nullptr;
};
