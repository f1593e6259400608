#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// A job's request to give up, raised once from any thread. Pauses wait on it
// so that a job told to give up at program end wakes at once instead of
// sleeping out its pacing.
class AbandonFlag
{
public:
    void raise();
    bool isRaised() const { return m_raised.load(); }
    // Waits ms milliseconds, or less when the flag is raised meanwhile.
    void waitFor(int ms);

private:
    std::atomic<bool> m_raised{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
