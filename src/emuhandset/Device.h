#pragma once

#include "emuhandset/Drill.h"
#include "emuhandset/HandsetRoot.h"

#include <filesystem>
#include <mutex>

namespace emuhandset {

// What one device handle knows. Each handle has its own lock, so the two
// fixtures' jobs never wait for each other.
struct Device
{
    std::mutex mutex;
    bool connecting = false;
    bool connected = false;
    HandsetRoot root;                     // kept from the connect until the disconnect
    Drill drill;
    std::filesystem::path searchFolder;   // folder of the latest DevFindFirst
};

} // namespace emuhandset
