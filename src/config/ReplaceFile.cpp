// The replace: new content in a file of its own, renamed over the old one once
// it carries everything the old one had. Where it cannot, the rewrite in place
// takes over (see RewriteInPlace.h).
#include "config/AtomicFile.h"

#include "common/WriteAccess.h"
#include "config/FileIo.h"
#include "config/RewriteInPlace.h"

#include <cerrno>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

enum class Outcome { Done, Failed, CannotKeep };

using Attributes = std::map<std::string, std::string>;

// Every extended attribute of the file (its access list, security label and
// user attributes among them); nothing when they cannot all be read.
std::optional<Attributes> attributesOf(int fd)
{
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<Attributes>(Attributes()) : std::nullopt;
        names.assign(static_cast<size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) // grown since the size was asked: ask again
            return std::nullopt;
    }
    Attributes attributes;
    for (size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0)
            return std::nullopt;
        value.resize(static_cast<size_t>(got));
        attributes.emplace(name, value);
    }
    return attributes;
}

// Gives the new file the old one's attributes; what it got by itself (a
// folder's default access list) and the old file lacks goes. Whatever the
// system refuses shows in the comparison that follows.
void carryAttributes(int fd, const Attributes &old)
{
    if (const std::optional<Attributes> own = attributesOf(fd)) {
        for (const auto &attribute : *own) {
            if (old.count(attribute.first) == 0)
                ::fremovexattr(fd, attribute.first.c_str());
        }
    }
    for (const auto &[name, value] : old)
        ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0);
}

// Rename failures that a rewrite of the file itself does not share: a file
// mounted on its own (busy), a name on another file system than the folder's,
// a folder that lets the writer change the file but not replace its name.
bool renameRefusedOnlyHere(int error)
{
    return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES;
}

// Writes `content` to a new file beside `target` and renames it over it. With
// `old`, the new file takes the old one's owner, group, mode and attributes;
// when it cannot carry them all, or the name cannot be replaced, nothing is
// written (CannotKeep).
Outcome replaceByRename(const std::string &folder, const std::string &target,
                        const struct stat *old, const std::string &content, int *lock)
{
    OwnFile temp(folder, kTempPrefix);
    if (!temp.valid())
        return Outcome::Failed;
    const auto cannotKeep = [&temp] {
        temp.remove();
        return Outcome::CannotKeep;
    };
    std::optional<Attributes> oldAttributes;
    if (old) {
        const Fd oldFile(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (oldFile.valid())
            oldAttributes = attributesOf(oldFile.get());
        if (!oldAttributes)
            return cannotKeep();
        // Only root may give a file away, and only to a group it is in: an
        // operator who is not the owner rewrites in place, before any byte.
        struct stat now {};
        if (::fchown(temp.fd(), old->st_uid, old->st_gid) != 0 && ::fstat(temp.fd(), &now) == 0
            && (now.st_uid != old->st_uid || now.st_gid != old->st_gid))
            return cannotKeep();
    }
    // The bytes reach the disk while the file is still its writer's alone:
    // one that others may change is no leftover a later writer trusts, so the
    // time it spends so before the rename is kept short.
    bool ok = writeAllAt(temp.fd(), content, 0) && ::fsync(temp.fd()) == 0;
    // The attributes after the bytes, since a write drops some (file
    // capabilities); the mode last, since an access list sets it too and a
    // chown clears set-id bits.
    if (old)
        carryAttributes(temp.fd(), *oldAttributes);
    if (::fchmod(temp.fd(), old ? (old->st_mode & 07777) : temp.newFileMode()) != 0) {
    }
    if (old) {
        struct stat now {};
        const bool keeps = ::fstat(temp.fd(), &now) == 0 && now.st_uid == old->st_uid
            && now.st_gid == old->st_gid && (now.st_mode & 07777) == (old->st_mode & 07777)
            && attributesOf(temp.fd()) == oldAttributes;
        if (!keeps)
            return cannotKeep();
    }
    ok = ok && ::fsync(temp.fd()) == 0; // the mode and attributes too
    // The new file's own lock (taken when it was made) outlives its closing
    // in this copy, and becomes the writer's lock once the rename is done.
    const bool carry = lock && *lock >= 0;
    Fd carried(carry ? ::fcntl(temp.fd(), F_DUPFD_CLOEXEC, 0) : -1);
    ok = ok && (!carry || carried.valid());
    ok = temp.close() && ok;
    if (ok && ::rename(temp.path().c_str(), target.c_str()) != 0) {
        if (old && renameRefusedOnlyHere(errno))
            return cannotKeep();
        ok = false;
    }
    if (!ok) {
        temp.remove();
        return Outcome::Failed;
    }
    if (carry) {
        ::close(*lock);
        *lock = carried.release();
    }
    syncFolder(folder); // the rename itself reaches the disk
    return Outcome::Done;
}

} // namespace

bool replaceFileContent(const std::string &path, const std::string &content, int *lock)
{
    if (path.empty())
        return false;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || !mayWrite(path, st)))
        return false;
    if (!exists && errno != ENOENT)
        return false;
    const std::string target = exists ? resolved(path) : path;
    const std::string folder = parentFolder(target);
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0 || !mayWrite(folder, folderStat))
        return false;

    if (!exists)
        return replaceByRename(folder, target, nullptr, content, lock) == Outcome::Done;
    if (st.st_nlink == 1) {
        const Outcome outcome = replaceByRename(folder, target, &st, content, lock);
        if (outcome != Outcome::CannotKeep)
            return outcome == Outcome::Done;
    }
    return rewriteInPlace(folder, target, content);
}
