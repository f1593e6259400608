#pragma once

// The rewrite in place and its undo file: the old bytes (and the new ones) of
// a file kept beside it while its own bytes change, so that a rewrite cut short
// can be put back by whoever comes next.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Rewrites the file `target` in `folder` itself, so that its owner, group,
// mode, attributes and links stay. Its old and new bytes go to an undo file
// first, on disk before the first byte of the file changes. A rewrite that
// fails part way puts the old bytes back at once; false then, with the file
// as it was (or, should that fail too, the undo file left for the leftovers).
bool rewriteInPlace(const std::string &folder, const std::string &target, const std::string &content);

// What an undo file holds: the name of the file in its folder, the bytes it
// had before the rewrite and those it was given.
struct UndoRecord
{
    std::string name;
    std::string before;
    size_t afterSize = 0;
    uint64_t afterFingerprint = 0;
    // The new bytes themselves; records of earlier writers hold only their
    // size and fingerprint.
    std::optional<std::string> after;
};

// Nothing for a record cut short: its writer died before it touched the file.
std::optional<UndoRecord> parseUndoRecord(std::string_view record);

// Whether a file holding `now` must get the record's old bytes back: it is
// neither the old bytes nor the new ones whole, and it can be what a rewrite
// of one into the other left when it was cut short (each byte the old one or
// the new one at its place, a size between theirs). Anything else was written
// by someone else since, and is theirs.
bool mustPutBack(std::string_view now, const UndoRecord &undo);

// Puts back the old bytes of the file the record names in `folder` when
// mustPutBack says so. Returns whether the undo file is done with: false only
// when the file could not be read or rewritten now.
bool putBackInterruptedRewrite(const std::string &folder, const UndoRecord &undo);
