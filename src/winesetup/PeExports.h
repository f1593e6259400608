#pragma once

#include <cstdint>
#include <set>
#include <string>

// What the export table of a Windows library says, read from the file alone:
// the library is never loaded or run to learn it.
struct PeExports
{
    bool ok = false;       // a 32-bit Windows library whose export table was read
    std::string why;       // when not: one line saying what the file is instead
    std::set<uint32_t> ordinals; // every ordinal that leads to a function
};

PeExports readPeExports(const std::string &path);
// The same from the file's bytes (the tests' way in).
PeExports readPeExports(const std::string &bytes, const std::string &path);
