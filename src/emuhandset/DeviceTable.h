#pragma once

#include "emuhandset/Device.h"
#include "emuhandset/FolderSearch.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace emuhandset {

// The handles the library has issued, device and find handles alike, drawn
// from one counter so that neither kind is mistaken for the other.
class DeviceTable
{
public:
    static DeviceTable &instance();

    int32_t addDevice();
    std::shared_ptr<Device> device(int32_t handle);
    // Forgets the device and every search it opened.
    bool removeDevice(int32_t handle);

    int32_t addSearch(std::shared_ptr<FolderSearch> search);
    std::shared_ptr<FolderSearch> search(int32_t findHandle);
    std::shared_ptr<FolderSearch> takeSearch(int32_t findHandle);
    void dropSearchesOf(int32_t owner);

private:
    int32_t issueHandle();

    std::mutex m_mutex;
    std::unordered_map<int32_t, std::shared_ptr<Device>> m_devices;
    std::unordered_map<int32_t, std::shared_ptr<FolderSearch>> m_searches;
    int32_t m_lastHandle = 0x100;
};

} // namespace emuhandset
