// The stand-in device-mode library for the bridge's tests: the emulated
// handsets of src/emuhandset, built for Windows and exported the way the
// line's library is, by ordinal only and with the calling convention of
// 32-bit Windows system libraries. The emulation is compiled with its ten
// operations renamed (see CMakeLists.txt), and these wrappers are what the
// ordinals reach.
#include "devlink/DevModeLib.h"

#include <cstdint>

#define STANDIN_API extern "C" int32_t __stdcall

STANDIN_API StandInAcquireHandle(int32_t *handle) { return EmuAcquireHandle(handle); }
STANDIN_API StandInInit(int32_t handle, int32_t reserved) { return EmuInit(handle, reserved); }
STANDIN_API StandInConnectMeta(int32_t handle, const int32_t *words, int32_t *stop_flag, void *report)
{
    // The library's request is nineteen 32-bit words; the emulation reads
    // only words 1 and 16, so its own wider form is filled from them.
    if (!words)
        return EmuConnectMeta(handle, nullptr, stop_flag, report);
    ConnectRequest request{};
    for (int i = 0; i < 18; ++i)
        request.words[i] = words[i];
    request.job = reinterpret_cast<void *>(uintptr_t(uint32_t(words[18])));
    return EmuConnectMeta(handle, &request, stop_flag, report);
}
STANDIN_API StandInDisconnect(int32_t handle) { return EmuDisconnect(handle); }
STANDIN_API StandInFindFirst(int32_t handle, const char *folder, const char *pattern, int32_t mode,
                             int32_t *find_handle, uint16_t *status)
{
    return EmuFindFirst(handle, folder, pattern, mode, find_handle, status);
}
STANDIN_API StandInFindGetName(int32_t find_handle, char *name, int32_t size, int32_t *entry_value)
{
    return EmuFindGetName(find_handle, name, size, entry_value);
}
STANDIN_API StandInFindNext(int32_t find_handle) { return EmuFindNext(find_handle); }
STANDIN_API StandInFindClose(int32_t *find_handle) { return EmuFindClose(find_handle); }
STANDIN_API StandInDeleteFile(int32_t handle, const char *name, uint16_t *status)
{
    return EmuDeleteFile(handle, name, status);
}
STANDIN_API StandInReleaseHandle(int32_t *handle) { return EmuReleaseHandle(handle); }
