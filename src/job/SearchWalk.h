#pragma once

#include <cstdint>
#include <functional>

class TThreadFmt;

// Size of the buffer that receives one found name; names have at most 63 bytes.
constexpr int kNameSize = 64;

// Visits every entry of the open search `findHandle`, from the current one
// on, in turns of DevFindGetName and DevFindNext. Stops early, with false,
// when the job is abandoned; the caller still closes the search.
bool walkSearch(TThreadFmt &job, int32_t findHandle, const std::function<void(const char *name)> &visit);
