#pragma once

#include <optional>
#include <string>

// The whole file's bytes; nothing when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::string &path);

// Replaces the file at `path` with `content` through a temporary file in the
// same folder, flushed to disk and renamed over the old one, so that a station
// losing power mid-write keeps either the old cfg.ini or the new one. The
// file's permissions are kept; a new file gets the mode the umask gives. Returns
// false, with the file as it was, when the file has no write permission for
// anyone, or its folder cannot be written (decided by the mode bits as well as
// by access(), so that root is refused too).
bool replaceFileAtomically(const std::string &path, const std::string &content);
