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
CRITICAL_SECTION g_outLock;

// The connects in progress, by call id, so a stop can reach the word the
// library watches.
CRITICAL_SECTION g_stopLock;
std::map<uint32_t, volatile LONG *> g_stopWords;

void sendFramed(const std::string &bytes)
{
    EnterCriticalSection(&g_outLock);
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(g_out, p, DWORD(left), &written, nullptr) || written == 0)
            ExitProcess(3);  // the bridge is gone
        p += written;
        left -= written;
    }
    LeaveCriticalSection(&g_outLock);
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
        EnterCriticalSection(&g_stopLock);
        g_stopWords[call.id] = &stop;
        LeaveCriticalSection(&g_stopLock);
        const int32_t result = g_lib.connectMeta(handle, hasRequest ? words : nullptr,
                                                 hasStop ? const_cast<int32_t *>(reinterpret_cast<volatile int32_t *>(&stop)) : nullptr,
                                                 hasReport ? report : nullptr);
        EnterCriticalSection(&g_stopLock);
        g_stopWords.erase(call.id);
        LeaveCriticalSection(&g_stopLock);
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

// Workers that make calls; an idle one takes the next call, and a new one is
// made when all are busy, so a connect that waits for its handset never
// holds up the other fixture's calls.
struct Worker
{
    HANDLE wake;
    Call *call;
};
CRITICAL_SECTION g_poolLock;
std::vector<Worker *> g_idle;

DWORD WINAPI workerMain(void *arg)
{
    Worker *self = static_cast<Worker *>(arg);
    for (;;) {
        WaitForSingleObject(self->wake, INFINITE);
        runCall(self->call);
        self->call = nullptr;
        EnterCriticalSection(&g_poolLock);
        g_idle.push_back(self);
        LeaveCriticalSection(&g_poolLock);
    }
    return 0;
}

void dispatch(Call *call)
{
    Worker *worker = nullptr;
    EnterCriticalSection(&g_poolLock);
    if (!g_idle.empty()) {
        worker = g_idle.back();
        g_idle.pop_back();
    }
    LeaveCriticalSection(&g_poolLock);
    if (!worker) {
        worker = new Worker{CreateEventA(nullptr, FALSE, FALSE, nullptr), nullptr};
        HANDLE thread = CreateThread(nullptr, 0, workerMain, worker, 0, nullptr);
        if (!thread) {
            runCall(call);  // no thread to spare: answer in line
            return;
        }
        CloseHandle(thread);
    }
    worker->call = call;
    SetEvent(worker->wake);
}

void stop(uint32_t id, int32_t value)
{
    EnterCriticalSection(&g_stopLock);
    auto it = g_stopWords.find(id);
    if (it != g_stopWords.end())
        InterlockedExchange(it->second, value);
    LeaveCriticalSection(&g_stopLock);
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
    InitializeCriticalSection(&g_outLock);
    InitializeCriticalSection(&g_stopLock);
    InitializeCriticalSection(&g_poolLock);

    const std::string why = argc == 2 ? load(argv[1]) : std::string("usage: devmode-host.exe <library>");
    g_ready = why.empty();
    Writer hello;
    hello.u32(0);
    hello.i32(g_ready ? 0 : 1);
    hello.text(why.c_str(), why.size());
    sendFramed(hello.framed());

    for (;;) {
        uint32_t length = 0;
        if (!readExact(&length, sizeof length) || length < 8 || length > kMaxMessage)
            break;
        Call *call = new Call;
        call->body.resize(length - 8);
        if (!readExact(&call->id, 4) || !readExact(&call->op, 4)
            || (length > 8 && !readExact(&call->body[0], length - 8))) {
            delete call;
            break;
        }
        if (call->op == OpStop) {
            Reader in(call->body.data(), call->body.size());
            stop(call->id, in.i32());
            delete call;
            continue;
        }
        dispatch(call);
    }
    // The bridge has gone: nothing waits for the calls still inside the library.
    ExitProcess(0);
}
