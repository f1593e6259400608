#pragma once

#include <optional>
#include <string>

// The whole file's bytes; nothing when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::string &path);

// Gives the file at `path` the bytes `content`, keeping who may use it: its
// owner, group, mode, extended attributes (access list and security label
// among them) and hard links never change, and a link named `path` stays a
// link to a rewritten target. A missing file is created with the mode the
// umask gives. It does not lock: callers that read, change and write hold a
// ProfileLock around it, and pass its descriptor as `lock`: when a new file
// takes the name, the lock goes with it, held before the rename, and `*lock`
// becomes the new file's descriptor; a writer waiting for the lock never sees
// the new file unlocked between two writes of a group.
//
// Where a new file can carry all of that, the content goes to a temporary file
// beside the target, flushed to disk and renamed over it, so a power cut keeps
// the old file or the new one (ReplaceFile.cpp). Where it cannot (a writer who
// is not the owner, a file with hard links, attributes the writer may not set,
// a name that cannot be replaced: a file mounted on its own, a sticky folder),
// the file is rewritten in place after its old and new bytes are kept in an
// undo file beside it (RewriteInPlace.h): a write that fails part way puts the
// old bytes back at once, and one cut short by a kill or a power cut is put
// back by finishInterruptedWrites.
//
// Returns false, with the file as it was, when the file has no write permission
// for anyone, or it or its folder cannot be written (decided by the mode bits
// as well as by access(), so that root is refused too).
bool replaceFileContent(const std::string &path, const std::string &content, int *lock = nullptr);

// Finishes what writers that no longer run left in the folder of the file at
// `path` (its target's folder for a link): their temporary files are removed,
// and a file they were rewriting in place gets its old bytes back when it is
// a rewrite of the undo record's old bytes into its new ones cut short. What a
// running writer has there is never touched, nor any file that a user other
// than this one, the file's owner or one who may write the file by its
// permissions could have made or changed, nor an undo file for another file,
// nor one this process could not remove after: those are named once on
// standard error. Never fails;
// what cannot be finished now stays for a later call. A write calls it, under
// its lock, before it reads the file it rewrites (Leftovers.cpp).
void finishInterruptedWrites(const std::string &path);
