// The stand-in device-mode library for the bridge's tests: the emulated
// handsets of src/emuhandset, built for Windows and exported the way the
// line's library is, by ordinal only and with the calling convention of
// 32-bit Windows system libraries. The emulation is compiled with its ten
// operations renamed (see CMakeLists.txt), and these wrappers are what the
// ordinals reach.
#include "devlink/DevModeLib.h"
#include "emuhandset/DevResult.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <windows.h>

#define STANDIN_API extern "C" int32_t __stdcall

// The port drill: a handset folder holding port-hello.txt asks the connect
// to open the handset's COM port through Wine's serial layer first and write
// that text to it, as the line's library talks to its handset. A port that
// does not open fails the connect, with one line naming it.
static bool portDrill(int32_t port)
{
    std::ifstream in("handsets\\COM" + std::to_string(port) + "\\port-hello.txt", std::ios::binary);
    if (!in)
        return true;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string hello = text.str();
    const std::string name = "\\\\.\\COM" + std::to_string(port);
    HANDLE line = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (line == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "COM%d: the port does not open (error %lu)\n", int(port), GetLastError());
        std::fflush(stderr);
        return false;
    }
    DWORD written = 0;
    const bool sent = WriteFile(line, hello.data(), DWORD(hello.size()), &written, nullptr) && written == hello.size();
    if (!sent) {
        std::fprintf(stderr, "COM%d: the port took %lu of %u bytes\n", int(port), written, unsigned(hello.size()));
        std::fflush(stderr);
    }
    CloseHandle(line);
    return sent;
}

STANDIN_API StandInAcquireHandle(int32_t *handle) { return EmuAcquireHandle(handle); }
STANDIN_API StandInInit(int32_t handle, int32_t reserved) { return EmuInit(handle, reserved); }
STANDIN_API StandInConnectMeta(int32_t handle, const int32_t *words, int32_t *stop_flag, void *report)
{
    // The library's request is nineteen 32-bit words; the emulation reads
    // only words 1 and 16, so its own wider form is filled from them.
    if (!words)
        return EmuConnectMeta(handle, nullptr, stop_flag, report);
    if (words[0] > 0 && !portDrill(words[0]))
        return emuhandset::DevDrillFault;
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
