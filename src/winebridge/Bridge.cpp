// The bridge: our device-mode library's ten operations, each forwarded to the
// line's Windows library running in devmode-host.exe under Wine. The host is
// started when the program first needs it and ended when the last device
// handle is given back; the program ending in any way ends it too, as its
// input closes.
#include "devlink/DevModeLib.h"
#include "winebridge/BridgeSettings.h"
#include "winebridge/HostSession.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#define BRIDGE_API extern "C" __attribute__((visibility("default")))

using namespace devwire;
using namespace winebridge;

namespace {

// What a call gives when the host could not make it: no host, a fault.
constexpr int32_t kFault = -1;

// A device handle as the program holds it and as the current host knows it.
// They differ only after a fault made a new host, which issued its own.
struct Handle
{
    int32_t host = 0;
    bool ready = false;     // DevInit succeeded: a new host is told so again
    int32_t reserved = 0;
};

struct BridgeState
{
    std::mutex mutex;
    std::shared_ptr<HostSession> session;
    BridgeSettings settings;
    std::map<int32_t, Handle> handles;
    int callsInFlight = 0;
    std::string lastReported;   // the start-up failure said last, said once
};

BridgeState &state()
{
    // Never destroyed: a job thread the program leaves running at exit may
    // still be inside a call.
    static BridgeState *s = new BridgeState;
    return *s;
}

void reportOnce(BridgeState &st, const std::string &line)
{
    if (line == st.lastReported)
        return;
    st.lastReported = line;
    report(line);
}

// Tells a new host of the handles the program already holds.
bool replayHandles(BridgeState &st, HostSession &session)
{
    for (auto &[programHandle, handle] : st.handles) {
        Writer acquire;
        acquire.u8(1);
        acquire.i32(0);
        int32_t result = kFault;
        std::string reply;
        if (!session.call(OpAcquireHandle, acquire, st.settings.callLimitMs, nullptr, result, reply))
            return false;
        Reader in(reply.data(), reply.size());
        const int32_t issued = in.i32();
        if (!in.ok() || result != 0) {
            report("the new host refused a device handle for " + std::to_string(programHandle));
            return false;
        }
        handle.host = issued;
        if (handle.ready) {
            Writer init;
            init.i32(issued);
            init.i32(handle.reserved);
            if (!session.call(OpInit, init, st.settings.callLimitMs, nullptr, result, reply))
                return false;
            handle.ready = result == 0;
        }
    }
    return true;
}

// The running host; when there is none and mayStart, a new one. Null when
// there is none to be had (the reason is on standard error).
std::shared_ptr<HostSession> currentSession(bool mayStart, int &limitMs, uint32_t op)
{
    BridgeState &st = state();
    std::lock_guard lock(st.mutex);
    if (st.session && st.session->alive()) {
        limitMs = op == OpConnectMeta ? st.settings.connectLimitMs : st.settings.callLimitMs;
        return st.session;
    }
    st.session.reset();
    if (!mayStart)
        return nullptr;
    std::string why;
    if (!BridgeSettings::load(st.settings, why)) {
        reportOnce(st, why);
        return nullptr;
    }
    auto session = HostSession::start(st.settings, why);
    if (!session) {
        reportOnce(st, why);
        return nullptr;
    }
    if (!replayHandles(st, *session)) {
        session->end();
        return nullptr;
    }
    st.lastReported.clear();
    st.session = session;
    limitMs = op == OpConnectMeta ? st.settings.connectLimitMs : st.settings.callLimitMs;
    return session;
}

int32_t hostHandle(int32_t programHandle)
{
    BridgeState &st = state();
    std::lock_guard lock(st.mutex);
    auto it = st.handles.find(programHandle);
    return it == st.handles.end() ? programHandle : it->second.host;
}

// Makes one call; false when the host couldn't answer. `in` then reads what
// the library wrote back.
struct Forwarded
{
    Forwarded()
    {
        std::lock_guard lock(state().mutex);
        ++state().callsInFlight;
    }
    // The host serves only while the program holds a handle: a call made
    // with none (a DevInit of a stale handle) doesn't keep it running.
    ~Forwarded()
    {
        BridgeState &st = state();
        std::lock_guard lock(st.mutex);
        if (--st.callsInFlight == 0 && st.handles.empty() && st.session) {
            st.session->end();
            st.session.reset();
        }
    }
    Forwarded(const Forwarded &) = delete;
    Forwarded &operator=(const Forwarded &) = delete;

    std::shared_ptr<HostSession> session;
    uint32_t op = 0;
    int32_t result = kFault;
    std::string reply;
    Reader in{nullptr, 0};

    // The reply was shorter or longer than the operation's: a fault.
    bool readAll()
    {
        if (in.ok() && in.atEnd())
            return true;
        session->malformed(op);
        return false;
    }
};

bool forward(uint32_t op, bool mayStart, const Writer &args, int32_t *stopWord, Forwarded &f)
{
    int limitMs = 0;
    f.op = op;
    f.session = currentSession(mayStart, limitMs, op);
    if (!f.session || !f.session->call(op, args, limitMs, stopWord, f.result, f.reply))
        return false;
    f.in = Reader(f.reply.data(), f.reply.size());
    return true;
}

// A NUL-terminated text's length, or false (said on standard error) past the
// longest the channel carries.
bool textLength(const char *s, size_t &length, const char *op)
{
    length = s ? strnlen(s, kMaxText + 1) : 0;
    if (length <= kMaxText)
        return true;
    report(std::string("a text of more than ") + std::to_string(kMaxText) + " bytes given to " + op + " is refused");
    return false;
}

} // namespace

BRIDGE_API int32_t DevAcquireHandle(int32_t *handle)
{
    Writer args;
    args.u8(handle != nullptr);
    args.i32(handle ? *handle : 0);
    Forwarded f;
    if (!forward(OpAcquireHandle, true, args, nullptr, f))
        return kFault;
    const int32_t issued = f.in.i32();
    if (!f.readAll())
        return kFault;
    if (!handle)
        return f.result;
    int32_t programHandle = issued;
    if (f.result == 0 && issued != 0) {
        BridgeState &st = state();
        std::lock_guard lock(st.mutex);
        // The library's own value, unless a handle from an earlier host holds it.
        while (programHandle == 0 || st.handles.count(programHandle))
            programHandle = int32_t(uint32_t(programHandle) + 0x10000u);
        st.handles[programHandle] = Handle{issued, false, 0};
    }
    *handle = programHandle;
    return f.result;
}

BRIDGE_API int32_t DevInit(int32_t handle, int32_t reserved)
{
    Writer args;
    args.i32(hostHandle(handle));
    args.i32(reserved);
    Forwarded f;
    if (!forward(OpInit, true, args, nullptr, f) || !f.readAll())
        return kFault;
    BridgeState &st = state();
    std::lock_guard lock(st.mutex);
    auto it = st.handles.find(handle);
    if (it != st.handles.end()) {
        it->second.ready = f.result == 0;
        it->second.reserved = reserved;
    }
    return f.result;
}

BRIDGE_API int32_t DevConnectMeta(int32_t handle, const ConnectRequest *request, int32_t *stop_flag, void *report)
{
    Writer args;
    args.i32(hostHandle(handle));
    args.u8(request != nullptr);
    int32_t words[kRequestWords] = {};
    if (request)
        std::memcpy(words, request->words, sizeof words);
    args.raw(words, sizeof words);
    args.u8(stop_flag != nullptr);
    args.i32(stop_flag ? __atomic_load_n(stop_flag, __ATOMIC_ACQUIRE) : 0);
    args.u8(report != nullptr);
    unsigned char bytes[kReportSize] = {};
    if (report)
        std::memcpy(bytes, report, sizeof bytes);
    args.raw(bytes, sizeof bytes);
    Forwarded f;
    // A new host, when one is needed, is started here: after a fault the
    // next Start is the operator's way back in.
    if (!forward(OpConnectMeta, true, args, stop_flag, f))
        return kFault;
    f.in.raw(bytes, sizeof bytes);
    if (!f.readAll())
        return kFault;
    if (report)
        std::memcpy(report, bytes, sizeof bytes);
    return f.result;
}

BRIDGE_API int32_t DevDisconnect(int32_t handle)
{
    Writer args;
    args.i32(hostHandle(handle));
    Forwarded f;
    if (!forward(OpDisconnect, false, args, nullptr, f) || !f.readAll())
        return kFault;
    return f.result;
}

BRIDGE_API int32_t DevFindFirst(int32_t handle, const char *folder, const char *pattern, int32_t mode,
                                int32_t *find_handle, uint16_t *status)
{
    size_t folderLength, patternLength;
    if (!textLength(folder, folderLength, "DevFindFirst") || !textLength(pattern, patternLength, "DevFindFirst"))
        return kFault;
    Writer args;
    args.i32(hostHandle(handle));
    args.text(folder, folderLength);
    args.text(pattern, patternLength);
    args.i32(mode);
    args.u8(find_handle != nullptr);
    args.i32(find_handle ? *find_handle : 0);
    args.u8(status != nullptr);
    args.u16(status ? *status : 0);
    Forwarded f;
    if (!forward(OpFindFirst, false, args, nullptr, f))
        return kFault;
    const int32_t find = f.in.i32();
    const uint16_t word = f.in.u16();
    if (!f.readAll())
        return kFault;
    if (find_handle)
        *find_handle = find;
    if (status)
        *status = word;
    return f.result;
}

BRIDGE_API int32_t DevFindGetName(int32_t find_handle, char *name, int32_t size, int32_t *entry_value)
{
    if (size > int32_t(kMaxText)) {
        report("a name buffer of " + std::to_string(size) + " bytes given to DevFindGetName is refused");
        return kFault;
    }
    const size_t bytes = size > 0 ? size_t(size) : 0;
    Writer args;
    args.i32(find_handle);
    args.u8(name != nullptr);
    args.i32(size);
    // The buffer as it is, so the bytes the library leaves alone stay as they were.
    std::string buffer(bytes, '\0');
    if (name && bytes)
        std::memcpy(buffer.data(), name, bytes);
    args.raw(buffer.data(), bytes);
    args.u8(entry_value != nullptr);
    args.i32(entry_value ? *entry_value : 0);
    Forwarded f;
    if (!forward(OpFindGetName, false, args, nullptr, f))
        return kFault;
    f.in.raw(buffer.data(), bytes);
    const int32_t entry = f.in.i32();
    if (!f.readAll())
        return kFault;
    if (name && bytes)
        std::memcpy(name, buffer.data(), bytes);
    if (entry_value)
        *entry_value = entry;
    return f.result;
}

BRIDGE_API int32_t DevFindNext(int32_t find_handle)
{
    Writer args;
    args.i32(find_handle);
    Forwarded f;
    if (!forward(OpFindNext, false, args, nullptr, f) || !f.readAll())
        return kFault;
    return f.result;
}

BRIDGE_API int32_t DevFindClose(int32_t *find_handle)
{
    Writer args;
    args.u8(find_handle != nullptr);
    args.i32(find_handle ? *find_handle : 0);
    Forwarded f;
    if (!forward(OpFindClose, false, args, nullptr, f))
        return kFault;
    const int32_t slot = f.in.i32();
    if (!f.readAll())
        return kFault;
    if (find_handle)
        *find_handle = slot;
    return f.result;
}

BRIDGE_API int32_t DevDeleteFile(int32_t handle, const char *name, uint16_t *status)
{
    size_t nameLength;
    if (!textLength(name, nameLength, "DevDeleteFile"))
        return kFault;
    Writer args;
    args.i32(hostHandle(handle));
    args.text(name, nameLength);
    args.u8(status != nullptr);
    args.u16(status ? *status : 0);
    Forwarded f;
    if (!forward(OpDeleteFile, false, args, nullptr, f))
        return kFault;
    const uint16_t word = f.in.u16();
    if (!f.readAll())
        return kFault;
    if (status)
        *status = word;
    return f.result;
}

BRIDGE_API int32_t DevReleaseHandle(int32_t *handle)
{
    BridgeState &st = state();
    int32_t programHandle = handle ? *handle : 0;
    int32_t host = programHandle;
    bool known = false;
    bool last = false;
    std::shared_ptr<HostSession> session;
    {
        std::lock_guard lock(st.mutex);
        auto it = st.handles.find(programHandle);
        if (handle && it != st.handles.end()) {
            known = true;
            host = it->second.host;
            st.handles.erase(it);
        }
        last = st.handles.empty();
        if (st.session && st.session->alive())
            session = st.session;
    }

    int32_t result = kFault;
    if (session) {
        Writer args;
        args.u8(handle != nullptr);
        args.i32(host);
        Forwarded f;
        int32_t slot = host;
        if (forward(OpReleaseHandle, false, args, nullptr, f)) {
            slot = f.in.i32();
            if (f.readAll())
                result = f.result;
        }
        if (handle)
            *handle = slot == host ? programHandle : slot;
    } else {
        // Its host is gone and the handle with it.
        result = known ? 0 : kFault;
        if (handle)
            *handle = 0;
    }

    if (last) {
        std::lock_guard lock(st.mutex);
        if (st.handles.empty() && st.session) {
            st.session->end();
            st.session.reset();
        }
    }
    return result;
}
