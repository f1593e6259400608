#pragma once

#include "winebridge/BridgeSettings.h"
#include "winebridge/Wire.h"

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace winebridge {

// One run of devmode-host.exe under Wine and the channel to it: the host's
// standard input and output, two pipes only this process holds. Calls from
// any thread go out at once and wait for their own answers, so both
// fixtures' calls are in the host together.
//
// Any fault (the host gone, a reply we can't read, no answer within the
// operation's limit) ends the session: every pending call fails at once, one
// line on standard error names what happened, and the host is ended.
class HostSession : public std::enable_shared_from_this<HostSession>
{
public:
    // Launches the host and waits for its greeting. Null, with the reason,
    // when it doesn't come up or can't use its library.
    static std::shared_ptr<HostSession> start(const BridgeSettings &settings, std::string &why);
    ~HostSession();

    // Sends one call and waits for its answer. False on a fault (already
    // reported). While it waits it watches stopWord, when given, and passes
    // the stop value on to the host's copy of it.
    bool call(uint32_t op, const devwire::Writer &args, int limitMs, int32_t *stopWord, int32_t &result,
              std::string &reply);

    // Ends the host on purpose: its input closes and it leaves.
    void end();
    bool alive();
    pid_t pid() const { return m_pid; }

    // A reply we couldn't read: reported once, the session ends.
    void malformed(uint32_t op);

private:
    struct Pending
    {
        uint32_t op = 0;
        bool done = false;
        std::string body;
    };

    HostSession() = default;
    bool send(const std::string &bytes);
    void readerMain();
    bool takeFrames(std::string &buffer, std::string &fault);
    void fail(const std::string &line, bool killHost);
    std::string pendingNames();
    std::string describeExit();
    void closeInput();

    pid_t m_pid = -1;
    int m_toHost = -1;
    int m_fromHost = -1;
    int m_pidfd = -1;
    int m_helloStatus = -1;
    std::string m_helloText;
    std::string m_lastFault;

    std::mutex m_writeMutex;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<uint32_t, Pending *> m_pending;
    uint32_t m_nextId = 1;
    bool m_dead = false;
    bool m_ending = false;   // ended on purpose: no fault to report
    bool m_reaped = false;
};

// The name of an operation by its ordinal, for the lines on standard error.
const char *opName(uint32_t op);

// The bridge's own lines on standard error.
void report(const std::string &line);

} // namespace winebridge
