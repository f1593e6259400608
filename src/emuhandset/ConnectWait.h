#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace emuhandset {

// Waits until ready() holds (DevOk), the stop flag holds the stop value
// (DevStopped) or the deadline passes (DevTimedOut). It sleeps between looks,
// short enough that a stop is seen well within 20 ms.
int32_t waitForHandset(const std::function<bool()> &ready, const int32_t *stopFlag,
                       std::chrono::steady_clock::time_point deadline);

} // namespace emuhandset
