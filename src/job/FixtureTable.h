#pragma once

#include <atomic>
#include <cstdint>

class StationDisplay;

// One row per fixture index (0 = "Fix1", 1 = "Fix2"), zero at process start and
// alive for the whole process.
struct FixtureRow
{
    StationDisplay *station = nullptr;
    int32_t deviceHandle = 0;
    bool enabled = false;
    // Set at Select and by the COM dialog's OK on the UI thread, which a job
    // may be starting to read at that moment.
    std::atomic<int32_t> comPort{0};
    // Written by the Start button (1552) and by the job (0); the library reads
    // it through its address while it connects, so every access is atomic.
    std::atomic<int32_t> stopFlag{0};

    // The address the library watches while it connects.
    int32_t *stopFlagAddress() { return reinterpret_cast<int32_t *>(&stopFlag); }
};

static_assert(std::atomic<int32_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t));

constexpr int kFixtureCount = 2;

// The process's fixture table.
FixtureRow *fixtureTable();
