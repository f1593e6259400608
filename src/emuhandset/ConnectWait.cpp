#include "emuhandset/ConnectWait.h"

#include "emuhandset/DevResult.h"

#include <algorithm>
#include <thread>

namespace emuhandset {

namespace {

constexpr std::chrono::milliseconds kPollPeriod{5};

// The program writes the flag from its own threads while we wait, so it is
// read atomically, never as a plain word.
bool stopRequested(const int32_t *stopFlag)
{
    return stopFlag && __atomic_load_n(stopFlag, __ATOMIC_ACQUIRE) == DEV_STOP_VALUE;
}

} // namespace

int32_t waitForHandset(const std::function<bool()> &ready, const int32_t *stopFlag,
                       std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (stopRequested(stopFlag))
            return DevStopped;
        if (ready())
            return DevOk;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return DevTimedOut;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kPollPeriod, deadline - now));
    }
}

} // namespace emuhandset
