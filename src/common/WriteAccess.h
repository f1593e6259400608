#pragma once

#include <string>

struct stat;

// Whether the station may write `path` (a file, or a folder to make files in),
// whose stat is `st`: some write bit must be set as well as access() saying
// yes, so that a read-only file or folder refuses root as it refuses an
// operator.
bool mayWrite(const std::string &path, const struct stat &st);

// The folder that holds `path`: "." for a bare name, "/" at the top; trailing
// slashes of `path` are not part of its last name.
std::string parentFolder(const std::string &path);
