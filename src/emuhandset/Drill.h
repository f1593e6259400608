#pragma once

#include <filesystem>
#include <string>

namespace emuhandset {

// The fault drills of one handset, from the handset.ini in its folder, so that
// every failure path of the tool can be rehearsed on the emulated handsets.
struct Drill
{
    int connectMs = 1000;      // time the handset takes to enter service mode
    bool refuseConnect = false;
    std::string failDelete;    // deletes of names containing this fragment fail
    bool failFindClose = false;

    // Reads the drill file; a missing file gives the defaults. Returns false for
    // a file that cannot be read or holds anything it doesn't understand, so a
    // mistyped drill never passes unnoticed.
    static bool read(const std::filesystem::path &file, Drill &out);
};

} // namespace emuhandset
