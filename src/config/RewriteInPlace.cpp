#include "config/RewriteInPlace.h"

#include "config/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kUndoMagic = "cfg-undo";

// A fingerprint of the new bytes, enough to tell them whole from a part.
uint64_t fingerprint(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ull; // 64-bit FNV-1a
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// A header line, then the file's name in its folder, its old bytes and its new
// ones. The header's device and inode numbers only say where the file stood
// when it was written: a folder copied or a disk mounted anew changes them,
// so recovery never goes by them.
std::string undoRecordText(const struct stat &file, const std::string &name, std::string_view before,
                           std::string_view after)
{
    std::ostringstream record;
    record << kUndoMagic << ' ' << static_cast<unsigned long long>(file.st_dev) << ' '
           << static_cast<unsigned long long>(file.st_ino) << ' ' << name.size() << ' '
           << before.size() << ' ' << after.size() << ' ' << fingerprint(after) << '\n'
           << name << before << after;
    return record.str();
}

} // namespace

std::optional<UndoRecord> parseUndoRecord(std::string_view record)
{
    const size_t headerEnd = record.find('\n');
    if (headerEnd == std::string_view::npos)
        return std::nullopt;
    std::istringstream header{std::string(record.substr(0, headerEnd))};
    std::string magic;
    unsigned long long device = 0, inode = 0;
    UndoRecord undo;
    size_t nameSize = 0, beforeSize = 0;
    if (!(header >> magic >> device >> inode >> nameSize >> beforeSize >> undo.afterSize
          >> undo.afterFingerprint)
        || magic != kUndoMagic)
        return std::nullopt;
    std::string_view rest = record.substr(headerEnd + 1);
    if (nameSize > rest.size() || beforeSize > rest.size() - nameSize)
        return std::nullopt;
    const size_t afterHeld = rest.size() - nameSize - beforeSize;
    if (afterHeld != 0 && afterHeld != undo.afterSize)
        return std::nullopt;
    undo.name = std::string(rest.substr(0, nameSize));
    undo.before = std::string(rest.substr(nameSize, beforeSize));
    if (afterHeld != 0 || undo.afterSize == 0)
        undo.after = std::string(rest.substr(nameSize + beforeSize));
    if (undo.after && fingerprint(*undo.after) != undo.afterFingerprint)
        return std::nullopt;
    if (undo.name.empty() || undo.name.find('/') != std::string::npos)
        return std::nullopt;
    return undo;
}

bool mustPutBack(std::string_view now, const UndoRecord &undo)
{
    const std::string_view before = undo.before;
    if (now == before || (now.size() == undo.afterSize && fingerprint(now) == undo.afterFingerprint))
        return false;
    const size_t shorter = std::min(before.size(), undo.afterSize);
    const size_t longer = std::max(before.size(), undo.afterSize);
    // The rewrite writes the new bytes over the old from the start and cuts
    // the file to its new size last; putting the old bytes back does the same
    // the other way. A power cut may keep any of the blocks written, and the
    // zeros of a file grown whose bytes did not reach the disk.
    if (now.size() < shorter || now.size() > longer)
        return false;
    for (size_t i = 0; i < now.size(); ++i) {
        const char c = now[i];
        const bool old = i < before.size() && c == before[i];
        bool written = i >= shorter && c == '\0';
        if (undo.after)
            written = written || (i < undo.after->size() && c == (*undo.after)[i]);
        else // an earlier writer's record: the new bytes are known only by their size
            written = written || i < undo.afterSize;
        if (!old && !written)
            return false;
    }
    return true;
}

bool putBackInterruptedRewrite(const std::string &folder, const UndoRecord &undo)
{
    const Fd file(::open((folder + "/" + undo.name).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid())
        return errno == ENOENT || errno == ELOOP; // gone, or replaced by a link: nothing to put back
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode))
        return true;
    const std::optional<std::string> now = readAllFrom(file.get());
    if (!now)
        return false;
    return !mustPutBack(*now, undo) || putInPlace(file.get(), undo.before);
}

bool rewriteInPlace(const std::string &folder, const std::string &target, const std::string &content)
{
    const Fd file(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const std::optional<std::string> old = readAllFrom(file.get());
    if (!old)
        return false;
    const OwnFile undo(folder, kUndoPrefix);
    if (!undo.valid())
        return false;
    // Whoever may read the file may read what a later writer would put back;
    // nobody but its writer may change it, or a later writer would not trust it.
    // In a station folder the operators of a group share (files 664) that is
    // 644: the colleague who starts next reads it and puts the bytes back.
    if (::fchown(undo.fd(), static_cast<uid_t>(-1), st.st_gid) != 0) {
    }
    if (::fchmod(undo.fd(), (st.st_mode & 0644) | S_IRUSR | S_IWUSR) != 0) {
    }
    if (!writeAllAt(undo.fd(), undoRecordText(st, nameOf(target), *old, content), 0)
        || ::fsync(undo.fd()) != 0) {
        undo.remove();
        return false;
    }
    syncFolder(folder);
    if (putInPlace(file.get(), content)) {
        undo.remove();
        return true;
    }
    // Cut short by a full disk or a size limit: the old bytes go back at once.
    // Should that fail too, the undo file stays for the next writer.
    if (putInPlace(file.get(), *old))
        undo.remove();
    return false;
}
