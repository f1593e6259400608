/*
 * Implements the scripted library. Each static entry point in the table that api() returns reaches
 * the current fake through s_current, records its call string and applies the script under the
 * fake's one mutex. A new fake becomes current, and destroying it restores the one it replaced, so
 * fakes must go in reverse order of creation. A search is a snapshot of a folder's names kept per
 * find handle: DevFindGetName and DevFindNext walk it, and DevFindClose drops it. Hooks run
 * outside the lock, so they can block or act on the job without holding up the fake.
 */
#include "FakeDevice.h"

#include <algorithm>
#include <cstring>

FakeDevice *FakeDevice::s_current = nullptr;

FakeDevice::FakeDevice()
    : m_previous(s_current)
{
    s_current = this;
}

FakeDevice::~FakeDevice()
{
    s_current = m_previous;
}

const DevApi &FakeDevice::api() const
{
    // One table serves every fake, since each entry point goes through s_current. The nullptr
    // slots are entries the fake does not provide.
    static const DevApi table{
        nullptr,        nullptr,     &connectMeta, &disconnect, &findFirst,
        &findGetName,   &findNext,   &findClose,   &deleteFile, nullptr,
    };
    return table;
}

// Takes no lock, because every caller already holds m_mutex.
void FakeDevice::record(std::string call)
{
    m_calls.push_back(std::move(call));
}

// Returns a copy under the lock, so a test may read while the job's thread is still calling in.
std::vector<std::string> FakeDevice::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<std::string> FakeDevice::deleted() const
{
    std::lock_guard lock(m_mutex);
    return m_deleted;
}

int FakeDevice::count(const std::string &operation) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [&](const std::string &c) {
        // rfind at position 0 is a prefix test. Appending "(" keeps count("DevFind") from matching
        // the DevFindFirst records.
        return c.rfind(operation + "(", 0) == 0;
    }));
}

int FakeDevice::openSearches() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_searches.size());
}

int32_t FakeDevice::connectMeta(int32_t handle, const ConnectRequest *request, int32_t *stop, void *)
{
    // s_current is used unchecked, so a fake must be alive whenever the job calls the library.
    FakeDevice &d = *s_current;
    std::function<int32_t(int32_t *)> hook;
    {
        std::lock_guard lock(d.m_mutex);
        d.record("DevConnectMeta(" + std::to_string(handle) + ")");
        d.lastRequest = *request;
        d.lastStopFlag = stop;
        // The hook is copied under the lock and called after it is released. A hook that waits for
        // the test thread therefore does not block calls() or the other accessors.
        hook = d.onConnect;
    }
    // Outside the lock: the hook may wait for the test thread.
    return hook ? hook(stop) : d.connectResult;
}

template <typename Op>
int32_t FakeDevice::serve(std::string call, Op op)
{
    FakeDevice &d = *s_current;
    int32_t result = 0;
    std::function<void(const std::string &)> after;
    {
        std::lock_guard lock(d.m_mutex);
        d.record(call);
        result = op(d);
        // afterCall is read under the lock, together with the result, and run only once the lock
        // is released. A hook may therefore call abandonAll or query the fake.
        after = d.afterCall;
    }
    if (after)
        after(call);
    return result;
}

int32_t FakeDevice::disconnect(int32_t handle)
{
    return serve("DevDisconnect(" + std::to_string(handle) + ")", [](FakeDevice &) { return 0; });
}

int32_t FakeDevice::findFirst(int32_t handle, const char *folder, const char *pattern, int32_t mode,
                              int32_t *findHandle, uint16_t *status)
{
    return serve("DevFindFirst(" + std::to_string(handle) + "," + folder + "," + pattern + "," + std::to_string(mode) + ")",
                 [&](FakeDevice &d) {
                     *status = 0;
                     // The names are copied into the search, so deletes during the walk leave its
                     // order and length as they were. operator[] adds an empty entry for a folder
                     // that was never scripted.
                     const std::vector<std::string> names = d.folders[folder];
                     const auto scripted = d.findFirstResult.find(folder);
                     // A scripted result wins even over a folder that has names. Only a result of
                     // 0 opens a search.
                     const int32_t result = scripted != d.findFirstResult.end() ? scripted->second
                                            : names.empty()                    ? DEV_FIND_NO_FILE
                                                                               : 0;
                     if (result == 0) {
                         *findHandle = d.m_nextFindHandle++;
                         d.m_searches[*findHandle] = OpenSearch{names, 0};
                     }
                     return result;
                 });
}

int32_t FakeDevice::findGetName(int32_t findHandle, char *name, int32_t size, int32_t *entryValue)
{
    return serve("DevFindGetName(" + std::to_string(findHandle) + "," + std::to_string(size) + ")",
                 [&](FakeDevice &d) {
                     const OpenSearch &search = d.m_searches.at(findHandle);
                     // Names the entry at the current position; only DevFindNext moves that
                     // position.
                     const std::string &current = search.names.at(search.at);
                     std::strncpy(name, current.c_str(), static_cast<size_t>(size));
                     *entryValue = 0;
                     return 0;
                 });
}

int32_t FakeDevice::findNext(int32_t findHandle)
{
    return serve("DevFindNext(" + std::to_string(findHandle) + ")", [&](FakeDevice &d) {
        OpenSearch &search = d.m_searches.at(findHandle);
        // Answers 1 at the last name and leaves the position there. With names {a,b}, the first
        // call moves to b and the second returns 1.
        if (search.at + 1 >= search.names.size())
            return 1;
        ++search.at;
        return 0;
    });
}

int32_t FakeDevice::findClose(int32_t *findHandle)
{
    return serve("DevFindClose(" + std::to_string(*findHandle) + ")", [&](FakeDevice &d) {
        // The search is dropped before the scripted result is looked up, so openSearches falls
        // even when the close is made to fail.
        d.m_searches.erase(*findHandle);
        // m_closes counts every close of the fake from 1, across all handles. closeResultAt[2]
        // therefore scripts the second close, whichever folder it belongs to.
        const auto scripted = d.closeResultAt.find(++d.m_closes);
        return scripted != d.closeResultAt.end() ? scripted->second : 0;
    });
}

int32_t FakeDevice::deleteFile(int32_t handle, const char *name, uint16_t *status)
{
    return serve("DevDeleteFile(" + std::to_string(handle) + "," + name + ")", [&](FakeDevice &d) {
        d.m_deleted.emplace_back(name);
        *status = 0;
        // The number is the count of names handed in so far, so deleteResultAt[2] scripts the
        // second delete.
        const auto scripted = d.deleteResultAt.find(static_cast<int>(d.m_deleted.size()));
        const bool refused = scripted != d.deleteResultAt.end() && scripted->second != 0;
        bool wasThere = false;
        // Only the first folder holding the name loses it, so a name in two folders needs two
        // deletes.
        for (auto &[folder, names] : d.folders) {
            const auto it = std::find(names.begin(), names.end(), name);
            if (it != names.end()) {
                if (d.deletesTakeEffect && !refused)
                    names.erase(it);
                wasThere = true;
                break;
            }
        }
        // For example, with SYS_a present and no script, the name is erased and 0 is returned;
        // deleting it again returns 2.
        return scripted != d.deleteResultAt.end() ? scripted->second : (wasThere ? 0 : 2);
    });
}
