#include "job/AbandonFlag.h"

#include <chrono>

void AbandonFlag::raise()
{
    {
        // Under the mutex, so a waiter between its test and its wait can't miss it.
        std::lock_guard lock(m_mutex);
        m_raised.store(true);
    }
    m_wake.notify_all();
}

void AbandonFlag::waitFor(int ms)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_raised.load(); });
}
