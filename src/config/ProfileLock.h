#pragma once

#include <chrono>
#include <string>

// The lock every read-change-write of a profile file holds, from the read to
// the end of the write, so that two writers (two tools on one station folder)
// each find the other's change and keep it. It is an advisory lock on the
// file itself, the target of a link named `path`; on its folder while the file
// does not exist yet. Once had, it is checked to be on the file the name leads
// to now: a writer before may have renamed a new file over the name, or made it.
// A writer that renames a new file over the name locks it first and keeps
// that lock, so a group of writes holds the lock from the first to the last.
class ProfileLock
{
public:
    // How long a writer waits for another before it gives up.
    static constexpr std::chrono::milliseconds kWait{2000};

    explicit ProfileLock(const std::string &path, std::chrono::milliseconds wait = kWait);
    ~ProfileLock();
    ProfileLock(const ProfileLock &) = delete;
    ProfileLock &operator=(const ProfileLock &) = delete;

    // False when another writer held the lock for the whole wait, or the
    // file could not be opened to be locked.
    bool held() const { return m_held; }
    // The locked file's descriptor, for a replace to carry the lock over to
    // the file that takes the name (see replaceFileContent); -1 on a file
    // system without locks.
    int *descriptor() { return &m_fd; }

private:
    int m_fd = -1;
    bool m_held = false;
};
