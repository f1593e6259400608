#pragma once

#include <array>
#include <cstddef>
#include <string>

// The settings of the chosen scheme. One per process, empty until Select fills
// it, read-only afterwards (the jobs of both fixtures read it without locks).
struct Scheme
{
    static constexpr int kCustomSlots = 8;
    static constexpr int kFragmentSlots = 16;

    std::string name;
    std::string sysFPath;
    std::array<std::string, kCustomSlots> customFPath;
    std::array<std::string, kFragmentSlots> delSysFPrefix;
    std::array<std::string, kFragmentSlots> remainSysF;
    bool delCustomF = false;
};

// A list ends at its first empty slot, or after its last slot when all are filled.
template <std::size_t N>
int listLength(const std::array<std::string, N> &list)
{
    int n = 0;
    while (n < static_cast<int>(N) && !list[static_cast<std::size_t>(n)].empty())
        ++n;
    return n;
}

// The process's Scheme record.
Scheme &theScheme();
