// devmode-host.exe: runs the line's device-mode library in a Windows process
// under Wine and serves the bridge's calls from its standard input, answering
// on its standard output. A thin loop: it decodes a call, makes it with the
// library's own calling convention and sends back what the library wrote. It
// keeps no state of the handsets itself.
//
// Usage: devmode-host.exe <library path>
//
// The bridge's end of the channel closing (the program ended, even killed)
// ends the host at once, whatever calls are still inside the library.
#include "winebridge/Wire.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace devwire;

namespace {

// The ten operations as the library exports them, by ordinal only.
typedef int32_t(__stdcall *AcquireHandleFn)(int32_t *);
typedef int32_t(__stdcall *InitFn)(int32_t, int32_t);
typedef int32_t(__stdcall *ConnectMetaFn)(int32_t, const int32_t *, int32_t *, void *);
typedef int32_t(__stdcall *DisconnectFn)(int32_t);
typedef int32_t(__stdcall *FindFirstFn)(int32_t, const char *, const char *, int32_t, int32_t *, uint16_t *);
typedef int32_t(__stdcall *FindGetNameFn)(int32_t, char *, int32_t, int32_t *);
typedef int32_t(__stdcall *FindNextFn)(int32_t);
typedef int32_t(__stdcall *FindCloseFn)(int32_t *);
typedef int32_t(__stdcall *DeleteFileFn)(int32_t, const char *, uint16_t *);
typedef int32_t(__stdcall *ReleaseHandleFn)(int32_t *);

struct Library
{
    AcquireHandleFn acquireHandle = nullptr;
    InitFn init = nullptr;
    ConnectMetaFn connectMeta = nullptr;
    DisconnectFn disconnect = nullptr;
    FindFirstFn findFirst = nullptr;
    FindGetNameFn findGetName = nullptr;
    FindNextFn findNext = nullptr;
    FindCloseFn findClose = nullptr;
    DeleteFileFn deleteFile = nullptr;
    ReleaseHandleFn releaseHandle = nullptr;
} g_lib;
bool g_ready = false;

// A result no library call gives: the host could not make the call at all.
constexpr int32_t kNotCalled = -1;

HANDLE g_in;
HANDLE g_out;
SRWLOCK g_outLock = SRWLOCK_INIT;

// The connects in progress, by call id, so a stop can reach the word the
// library watches.
SRWLOCK g_stopLock = SRWLOCK_INIT;
std::map<uint32_t, volatile LONG *> g_stopWords;

void sendFramed(const std::string &bytes)
{
    AcquireSRWLockExclusive(&g_outLock);
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(g_out, p, DWORD(left), &written, nullptr) || written == 0)
            ExitProcess(3);  // the bridge is gone
        p += written;
        left -= written;
    }
    ReleaseSRWLockExclusive(&g_outLock);
}

bool readExact(void *out, size_t n)
{
    char *p = static_cast<char *>(out);
    while (n > 0) {
        DWORD got = 0;
        if (!ReadFile(g_in, p, DWORD(n), &got, nullptr) || got == 0)
            return false;
        p += got;
        n -= got;
    }
    return true;
}

struct Call
{
    uint32_t id = 0;
    uint32_t op = 0;
    std::string body;  // the arguments
};

// Makes one call and returns the reply's body after the id.
void serve(const Call &call, Writer &reply)
{
    Reader in(call.body.data(), call.body.size());
    switch (call.op) {
    case OpAcquireHandle: {
        const bool has = in.u8();
        int32_t slot = in.i32();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.acquireHandle(has ? &slot : nullptr));
        reply.i32(slot);
        return;
    }
    case OpInit: {
        const int32_t handle = in.i32();
        const int32_t reserved = in.i32();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.init(handle, reserved));
        return;
    }
    case OpConnectMeta: {
        const int32_t handle = in.i32();
        const bool hasRequest = in.u8();
        // Words 1 to 18 as the program filled them; word 19 an address of ours.
        int32_t words[kRequestWords + 1] = {};
        in.raw(words, sizeof(int32_t) * kRequestWords);
        const bool hasStop = in.u8();
        volatile LONG stop = in.i32();
        const bool hasReport = in.u8();
        unsigned char report[kReportSize];
        in.raw(report, sizeof report);
        if (!in.ok() || !g_ready)
            break;
        words[kRequestWords] = int32_t(reinterpret_cast<uintptr_t>(&call));
        AcquireSRWLockExclusive(&g_stopLock);
        g_stopWords[call.id] = &stop;
        ReleaseSRWLockExclusive(&g_stopLock);
        const int32_t result = g_lib.connectMeta(handle, hasRequest ? words : nullptr,
                                                 hasStop ? const_cast<int32_t *>(reinterpret_cast<volatile int32_t *>(&stop)) : nullptr,
                                                 hasReport ? report : nullptr);
        AcquireSRWLockExclusive(&g_stopLock);
        g_stopWords.erase(call.id);
        ReleaseSRWLockExclusive(&g_stopLock);
        reply.i32(result);
        reply.raw(report, sizeof report);
        return;
    }
    case OpDisconnect: {
        const int32_t handle = in.i32();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.disconnect(handle));
        return;
    }
    case OpFindFirst: {
        const int32_t handle = in.i32();
        std::string folder, pattern;
        const bool hasFolder = in.text(folder);
        const bool hasPattern = in.text(pattern);
        const int32_t mode = in.i32();
        const bool hasFind = in.u8();
        int32_t find = in.i32();
        const bool hasStatus = in.u8();
        uint16_t status = in.u16();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.findFirst(handle, hasFolder ? folder.c_str() : nullptr, hasPattern ? pattern.c_str() : nullptr,
                                  mode, hasFind ? &find : nullptr, hasStatus ? &status : nullptr));
        reply.i32(find);
        reply.u16(status);
        return;
    }
    case OpFindGetName: {
        const int32_t find = in.i32();
        const bool hasName = in.u8();
        const int32_t size = in.i32();
        // The caller's buffer as it was, so bytes the library leaves alone
        // come back unchanged.
        std::vector<char> name(size_t(size > 0 ? size : 0) + 1);
        if (size > 0)
            in.raw(name.data(), size_t(size));
        const bool hasEntry = in.u8();
        int32_t entry = in.i32();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.findGetName(find, hasName ? name.data() : nullptr, size, hasEntry ? &entry : nullptr));
        if (size > 0)
            reply.raw(name.data(), size_t(size));
        reply.i32(entry);
        return;
    }
    case OpFindNext: {
        const int32_t find = in.i32();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.findNext(find));
        return;
    }
    case OpFindClose: {
        const bool has = in.u8();
        int32_t slot = in.i32();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.findClose(has ? &slot : nullptr));
        reply.i32(slot);
        return;
    }
    case OpDeleteFile: {
        const int32_t handle = in.i32();
        std::string name;
        const bool hasName = in.text(name);
        const bool hasStatus = in.u8();
        uint16_t status = in.u16();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.deleteFile(handle, hasName ? name.c_str() : nullptr, hasStatus ? &status : nullptr));
        reply.u16(status);
        return;
    }
    case OpReleaseHandle: {
        const bool has = in.u8();
        int32_t slot = in.i32();
        if (!in.ok() || !g_ready)
            break;
        reply.i32(g_lib.releaseHandle(has ? &slot : nullptr));
        reply.i32(slot);
        return;
    }
    default:
        break;
    }
    // Not made: an unusable library or a request we can't read. The bridge
    // hears a failure and nothing else.
    reply.i32(kNotCalled);
}

void runCall(Call *call)
{
    Writer reply;
    reply.u32(call->id);
    serve(*call, reply);
    sendFramed(reply.framed());
    delete call;
}

void stop(uint32_t id, int32_t value)
{
    AcquireSRWLockExclusive(&g_stopLock);
    auto it = g_stopWords.find(id);
    if (it != g_stopWords.end())
        InterlockedExchange(it->second, value);
    ReleaseSRWLockExclusive(&g_stopLock);
}

// The threads that read and make calls, leader and followers: the thread
// holding the turn reads the next call, hands the turn to an idle thread (one
// is made when none is idle) and makes the call itself. A call that waits in
// the library, a connect of 40 s, so never holds up the next call, yet a call
// starts on the thread that read it, with no wake-up on its way. The turn
// passes through a slim lock and a condition variable, which Wine serves in
// the process itself: a Wine event would cost round trips to its server on
// every call.
SRWLOCK g_turnLock = SRWLOCK_INIT;
CONDITION_VARIABLE g_turnFree = CONDITION_VARIABLE_INIT;
bool g_reading = false;  // a thread holds the turn
int g_idle = 0;          // threads waiting for it

// The next call from the bridge; stops are served on the way, as they never
// wait. Null once the bridge has gone or sent what no bridge sends.
Call *readCall()
{
    for (;;) {
        uint32_t head[3];  // length, id, operation
        if (!readExact(head, sizeof head) || head[0] < 8 || head[0] > kMaxMessage)
            return nullptr;
        Call *call = new Call;
        call->id = head[1];
        call->op = head[2];
        call->body.resize(head[0] - 8);
        if (head[0] > 8 && !readExact(&call->body[0], head[0] - 8)) {
            delete call;
            return nullptr;
        }
        if (call->op != OpStop)
            return call;
        Reader in(call->body.data(), call->body.size());
        stop(call->id, in.i32());
        delete call;
    }
}

DWORD WINAPI serveCalls(void *)
{
    for (;;) {
        AcquireSRWLockExclusive(&g_turnLock);
        while (g_reading) {
            ++g_idle;
            SleepConditionVariableSRW(&g_turnFree, &g_turnLock, INFINITE, 0);
            --g_idle;
        }
        g_reading = true;
        ReleaseSRWLockExclusive(&g_turnLock);

        Call *call = readCall();
        if (!call)
            ExitProcess(0);  // the bridge has gone: nothing waits for the calls still inside the library

        AcquireSRWLockExclusive(&g_turnLock);
        g_reading = false;
        const bool someoneIdle = g_idle > 0;
        ReleaseSRWLockExclusive(&g_turnLock);
        if (someoneIdle) {
            WakeConditionVariable(&g_turnFree);
        } else {
            // With no thread to spare the call is still made, and the turn
            // waits for it to end.
            HANDLE thread = CreateThread(nullptr, 0, serveCalls, nullptr, 0, nullptr);
            if (thread)
                CloseHandle(thread);
        }
        runCall(call);
    }
}

// Loads the library and resolves every operation; the reason when it can't.
std::string load(const char *path)
{
    HMODULE module = LoadLibraryA(path);
    if (!module)
        return std::string("cannot load the device-mode library ") + path + " (error "
            + std::to_string(GetLastError()) + ")";
    struct Entry { int ordinal; FARPROC *slot; };
    const Entry entries[] = {
        {183, reinterpret_cast<FARPROC *>(&g_lib.acquireHandle)},
        {130, reinterpret_cast<FARPROC *>(&g_lib.init)},
        {196, reinterpret_cast<FARPROC *>(&g_lib.connectMeta)},
        {198, reinterpret_cast<FARPROC *>(&g_lib.disconnect)},
        {168, reinterpret_cast<FARPROC *>(&g_lib.findFirst)},
        {105, reinterpret_cast<FARPROC *>(&g_lib.findGetName)},
        {104, reinterpret_cast<FARPROC *>(&g_lib.findNext)},
        {106, reinterpret_cast<FARPROC *>(&g_lib.findClose)},
        {166, reinterpret_cast<FARPROC *>(&g_lib.deleteFile)},
        {131, reinterpret_cast<FARPROC *>(&g_lib.releaseHandle)},
    };
    std::string missing;
    for (const Entry &e : entries) {
        *e.slot = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
        if (!*e.slot)
            missing += (missing.empty() ? "" : ", ") + std::to_string(e.ordinal);
    }
    if (!missing.empty())
        return std::string("the device-mode library ") + path + " lacks ordinal " + missing;
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    g_in = GetStdHandle(STD_INPUT_HANDLE);
    g_out = GetStdHandle(STD_OUTPUT_HANDLE);

    const std::string why = argc == 2 ? load(argv[1]) : std::string("usage: devmode-host.exe <library>");
    g_ready = why.empty();
    Writer hello;
    hello.u32(0);
    hello.i32(g_ready ? 0 : 1);
    hello.text(why.c_str(), why.size());
    sendFramed(hello.framed());

    serveCalls(nullptr);
    return 0;
}
