#pragma once

#include <optional>
#include <string>

// The whole file's bytes; nothing when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::string &path);

// Gives the file at `path` the bytes `content`, keeping who may use it: its
// owner, group, mode, access list and hard links never change, and a link
// named `path` stays a link to a rewritten target. A missing file is created
// with the mode the umask gives.
//
// Where a new file can carry all of that, the content goes to a temporary file
// beside the target, flushed to disk and renamed over it, so a power cut keeps
// the old file or the new one. Where it cannot (a writer who is not the owner,
// a file with hard links), the file is rewritten in place after its old bytes
// are kept in an undo file beside it: a write that fails part way puts them
// back at once, and one cut short by a kill or a power cut is put back by
// finishInterruptedWrites.
//
// Returns false, with the file as it was, when the file has no write permission
// for anyone, or it or its folder cannot be written (decided by the mode bits
// as well as by access(), so that root is refused too).
bool replaceFileContent(const std::string &path, const std::string &content);

// Finishes what writers that no longer run left in the folder of the file at
// `path` (its target's folder for a link): their temporary files are removed,
// and a file they were rewriting in place gets its old bytes back unless it
// holds their new ones whole or has been changed since. What a running writer
// has there is never touched. Never fails; what cannot be finished now stays
// for a later call. A write calls it before it reads the file it rewrites.
void finishInterruptedWrites(const std::string &path);
