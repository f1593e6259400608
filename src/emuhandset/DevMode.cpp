// The device-mode library we ship: each handset is a folder on disk,
// handsets/COM<n> in the station folder, and its drives are sub-folders.
#include "devlink/DevModeLib.h"

#include "emuhandset/ConnectWait.h"
#include "emuhandset/DevResult.h"
#include "emuhandset/DeviceTable.h"
#include "emuhandset/FolderListing.h"

#include <cstring>
#include <string>
#include <string_view>

#ifndef DEVMODE_API
#define DEVMODE_API
#endif

namespace fs = std::filesystem;
using namespace emuhandset;

namespace {

// The single table shared by every entry point, holding devices and open searches.
DeviceTable &table() { return DeviceTable::instance(); }

// Nothing may unwind through the C boundary into the program.
template<typename Body>
int32_t guarded(Body body) noexcept
{
    // Any exception becomes DevIoError, so each entry point returns a code instead.
    try {
        return body();
    } catch (...) {
        return DevIoError;
    }
}

int32_t withStatus(uint16_t *status, int32_t result)
{
    // status gets the low 16 bits of the result; a 0 or 18 passes through unchanged.
    if (status)
        *status = uint16_t(result);
    return result;
}

// Waits for the handset's folder, reads its drills and takes its connect
// time; on success root and drill describe the handset.
int32_t enterServiceMode(int32_t port, int32_t timeoutMs, const int32_t *stopFlag, HandsetRoot &root, Drill &drill)
{
    const auto start = std::chrono::steady_clock::now();
    // One deadline covers both waits, so the connect time counts against the same timeout: with a
    // 200 ms timeout and connect_ms=300, the second wait returns DevTimedOut.
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    // Read at connect time: the tool runs in its station folder.
    const fs::path folder = stationFolder() / "handsets" / ("COM" + std::to_string(port));

    // The operator may plug the handset in after pressing Start.
    int32_t result = waitForHandset([&] {
        std::error_code ec;
        return fs::is_directory(folder, ec);
    }, stopFlag, deadline);
    if (result != DevOk)
        return result;
    if (!Drill::read(folder / HandsetRoot::kDrillFileName, drill))
        return DevBadDrillFile;
    if (drill.refuseConnect)
        return DevDrillFault;

    // The connect time is counted from after the drill is read, not from the start of the connect.
    const auto inServiceMode = std::chrono::steady_clock::now() + std::chrono::milliseconds(drill.connectMs);
    result = waitForHandset([&] { return std::chrono::steady_clock::now() >= inServiceMode; }, stopFlag, deadline);
    if (result != DevOk)
        return result;

    std::error_code ec;
    // root keeps the resolved path of the folder; a folder that cannot be resolved ends in
    // DevNotFound.
    fs::path real = realPath(folder, ec);
    if (ec)
        return DevNotFound;
    root = HandsetRoot(std::move(real));
    return DevOk;
}

int32_t connectMeta(int32_t handle, const ConnectRequest *request, int32_t *stopFlag, void *report)
{
    auto device = table().device(handle);
    if (!device)
        return DevBadHandle;
    if (!request)
        return DevBadArgument;
    const int32_t port = request->words[0];
    // Word 0 is the port and word 15 the timeout. A zero timeout is allowed: each wait checks its
    // condition before the deadline, so a present folder with connect_ms=0 still connects.
    const int32_t timeoutMs = request->words[15];
    if (port <= 0 || timeoutMs < 0)
        return DevBadArgument;
    {
        std::lock_guard lock(device->mutex);
        if (device->connecting || device->connected)
            return DevBusy;
        // The flag is set under the lock, so a second connect on the same handle during the wait
        // gets DevBusy.
        device->connecting = true;
    }

    // The wait holds no lock: the main thread may release the handle meanwhile.
    HandsetRoot root;
    Drill drill;
    int32_t result = guarded([&] { return enterServiceMode(port, timeoutMs, stopFlag, root, drill); });

    std::lock_guard lock(device->mutex);
    device->connecting = false;
    // The handle is looked up again: if it was released during the wait, a success turns into
    // DevBadHandle and the device is not marked connected.
    if (result == DevOk && !table().device(handle))
        result = DevBadHandle;
    if (result != DevOk)
        return result;
    device->connected = true;
    device->root = std::move(root);
    device->drill = std::move(drill);
    // A fresh connection has no search folder, so deletes need a new search first.
    device->searchFolder.clear();
    if (report) {
        const int32_t words[DEV_CONNECT_REPORT_SIZE / sizeof(int32_t)] = {port, device->drill.connectMs, 0, 0};
        std::memcpy(report, words, sizeof words);
    }
    return DevOk;
}

// Runs body on a connected device, under that device's own lock.
template<typename Body>
int32_t withConnected(int32_t handle, Body body)
{
    auto device = table().device(handle);
    if (!device)
        return DevBadHandle;
    // The device lock is held through body, so finds and deletes on one device run one at a time.
    std::lock_guard lock(device->mutex);
    if (!device->connected)
        return DevNotConnected;
    return body(*device);
}

int32_t findFirst(Device &device, int32_t handle, const char *folder, const char *pattern, int32_t *findHandle)
{
    if (!pattern)
        return DevBadArgument;
    fs::path real;
    if (int32_t result = device.root.resolveFolder(folder, real); result != DevOk)
        return result;
    std::vector<FolderEntry> entries;
    if (!device.root.readFolder(real, entries))
        return DevIoError;
    auto search = std::make_shared<FolderSearch>();
    search->names = filesMatching(entries, pattern);
    // The system-file pass deletes after closing its search, so the folder
    // outlives the search.
    device.searchFolder = real;
    if (search->names.empty())
        return DevNoFile;
    // DevFindClose uses the owner to find the device whose drill decides the close.
    search->owner = handle;
    *findHandle = table().addSearch(std::move(search));
    return DevOk;
}

int32_t deleteFile(Device &device, const char *name)
{
    if (!name)
        return DevBadArgument;
    if (device.searchFolder.empty())
        return DevNoSearch;
    const std::string &fragment = device.drill.failDelete;
    // The drill check comes before the file is looked up, so a matching name fails even if no such
    // file exists.
    if (!fragment.empty() && std::string_view(name).find(fragment) != std::string_view::npos)
        return DevDrillFault;
    fs::path file;
    if (int32_t result = device.root.resolveFile(device.searchFolder, name, file); result != DevOk)
        return result;
    std::error_code ec;
    if (!fs::remove(file, ec))
        return ec ? DevIoError : DevNotFound;
    return DevOk;
}

} // namespace

extern "C" {

DEVMODE_API int32_t DevAcquireHandle(int32_t *handle)
{
    return guarded([&] {
        if (!handle)
            return int32_t(DevBadArgument);
        *handle = table().addDevice();
        return int32_t(DevOk);
    });
}

DEVMODE_API int32_t DevInit(int32_t handle, int32_t)
{
    return guarded([&] { return int32_t(table().device(handle) ? DevOk : DevBadHandle); });
}

DEVMODE_API int32_t DevConnectMeta(int32_t handle, const ConnectRequest *request, int32_t *stop_flag, void *report)
{
    return guarded([&] { return connectMeta(handle, request, stop_flag, report); });
}

DEVMODE_API int32_t DevDisconnect(int32_t handle)
{
    return guarded([&] {
        return withConnected(handle, [&](Device &device) {
            // Clearing connected, the search folder and every search owned by the handle means a
            // later find or delete fails until the handle connects again.
            device.connected = false;
            device.searchFolder.clear();
            table().dropSearchesOf(handle);
            return int32_t(DevOk);
        });
    });
}

DEVMODE_API int32_t DevFindFirst(int32_t handle, const char *folder, const char *pattern, int32_t /*mode*/,
                                 int32_t *find_handle, uint16_t *status)
{
    return withStatus(status, guarded([&] {
        if (!find_handle)
            return int32_t(DevBadArgument);
        *find_handle = 0;
        return withConnected(handle, [&](Device &device) {
            return findFirst(device, handle, folder, pattern, find_handle);
        });
    }));
}

DEVMODE_API int32_t DevFindGetName(int32_t find_handle, char *name, int32_t size, int32_t *entry_value)
{
    return guarded([&] {
        auto search = table().search(find_handle);
        if (!search)
            return int32_t(DevBadHandle);
        // The find handle is checked first, so a bad handle takes precedence over a bad buffer.
        if (!name || size <= 0)
            return int32_t(DevBadArgument);
        std::lock_guard lock(search->mutex);
        // A name longer than the caller's buffer is cut to fit.
        const std::string &current = search->names[search->current];
        // For a 100-character name and size 64, this copies 63 bytes and puts the terminator at
        // index 63; with size 1 it copies none.
        const size_t length = std::min(current.size(), size_t(size) - 1);
        std::memcpy(name, current.data(), length);
        name[length] = '\0';
        if (entry_value)
            *entry_value = int32_t(search->current);
        return int32_t(DevOk);
    });
}

DEVMODE_API int32_t DevFindNext(int32_t find_handle)
{
    return guarded([&] {
        auto search = table().search(find_handle);
        if (!search)
            return int32_t(DevBadHandle);
        std::lock_guard lock(search->mutex);
        // At the last entry current stays put, so every further call also returns DevNoMore.
        if (search->current + 1 >= search->names.size())
            return int32_t(DevNoMore);
        ++search->current;
        return int32_t(DevOk);
    });
}

DEVMODE_API int32_t DevFindClose(int32_t *find_handle)
{
    return guarded([&] {
        if (!find_handle)
            return int32_t(DevBadArgument);
        // The search is taken out of the table before the drill is consulted, so it is gone
        // whatever the close returns.
        auto search = table().takeSearch(*find_handle);
        if (!search)
            return int32_t(DevBadHandle);
        *find_handle = 0;
        // The drill fails the close but still frees the search: the program
        // never retries a close.
        auto device = table().device(search->owner);
        if (!device)
            return int32_t(DevOk);
        std::lock_guard lock(device->mutex);
        return int32_t(device->drill.failFindClose ? DevDrillFault : DevOk);
    });
}

DEVMODE_API int32_t DevDeleteFile(int32_t handle, const char *name, uint16_t *status)
{
    return withStatus(status, guarded([&] {
        return withConnected(handle, [&](Device &device) { return deleteFile(device, name); });
    }));
}

DEVMODE_API int32_t DevReleaseHandle(int32_t *handle)
{
    return guarded([&] {
        if (!handle)
            return int32_t(DevBadArgument);
        const bool known = table().removeDevice(*handle);
        *handle = 0;
        return int32_t(known ? DevOk : DevBadHandle);
    });
}

} // extern "C"
