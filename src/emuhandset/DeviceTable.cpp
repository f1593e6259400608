/*
 * Keeps one process-wide table that maps issued handles to device state and to open folder
 * searches, all guarded by one mutex. Device and find handles come from one counter and no live
 * handle is issued twice, so a find handle passed where a device handle is expected finds nothing.
 * Lookups hand out shared pointers, so an entry a caller still holds outlives its removal from the
 * table.
 */
#include "emuhandset/DeviceTable.h"

#include <limits>

namespace emuhandset {

DeviceTable &DeviceTable::instance()
{
    // Never destroyed: a job thread the program leaves running at exit may
    // still be inside a call.
    static DeviceTable *table = new DeviceTable;
    return *table;
}

int32_t DeviceTable::issueHandle()
{
    // Callers hold m_mutex. After the largest int32_t the counter wraps to 1, so handles stay
    // positive, and any value still in use in either map is skipped.
    do {
        m_lastHandle = m_lastHandle == std::numeric_limits<int32_t>::max() ? 1 : m_lastHandle + 1;
    } while (m_devices.count(m_lastHandle) || m_searches.count(m_lastHandle));
    return m_lastHandle;
}

int32_t DeviceTable::addDevice()
{
    std::lock_guard lock(m_mutex);
    const int32_t handle = issueHandle();
    m_devices.emplace(handle, std::make_shared<Device>());
    return handle;
}

std::shared_ptr<Device> DeviceTable::device(int32_t handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_devices.find(handle);
    return it == m_devices.end() ? nullptr : it->second;
}

bool DeviceTable::removeDevice(int32_t handle)
{
    std::lock_guard lock(m_mutex);
    if (!m_devices.erase(handle))
        return false;
    std::erase_if(m_searches, [handle](const auto &entry) { return entry.second->owner == handle; });
    return true;
}

int32_t DeviceTable::addSearch(std::shared_ptr<FolderSearch> search)
{
    std::lock_guard lock(m_mutex);
    const int32_t handle = issueHandle();
    m_searches.emplace(handle, std::move(search));
    return handle;
}

std::shared_ptr<FolderSearch> DeviceTable::search(int32_t findHandle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_searches.find(findHandle);
    return it == m_searches.end() ? nullptr : it->second;
}

std::shared_ptr<FolderSearch> DeviceTable::takeSearch(int32_t findHandle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_searches.find(findHandle);
    if (it == m_searches.end())
        return nullptr;
    // Moved out before the erase, so the caller receives the pointer the table held.
    auto search = std::move(it->second);
    m_searches.erase(it);
    return search;
}

void DeviceTable::dropSearchesOf(int32_t owner)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_searches, [owner](const auto &entry) { return entry.second->owner == owner; });
}

} // namespace emuhandset
