/*
 * Runs the Windows host under Wine as a child process, wired to it through two pipes, and carries
 * calls to it. start spawns the launcher, starts a detached reader thread that holds a reference
 * to the session, and waits for the greeting, which arrives as message id 0. call registers a
 * stack Pending under a fresh id, sends one framed message and sleeps on m_changed until the
 * reader marks the Pending done, the session dies, or the deadline passes. fail marks the session
 * dead once and wakes every waiter; end only closes the host's input. The reader alone reaps the
 * child, and it does so under m_mutex, where m_reaped keeps any kill away from a pid the system
 * may reuse.
 */
#include "winebridge/HostSession.h"

#include "devlink/DevModeLib.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace winebridge {

using namespace devwire;
using Clock = std::chrono::steady_clock;

namespace {

// How often a waiting connect looks at the caller's stop word.
constexpr std::chrono::milliseconds kStopPoll{2};
// How long a host told to leave may take before it is ended by force.
constexpr int kLeaveGraceMs = 2000;

// The descriptor becomes readable when the process exits. It is -1 when the syscall is absent at
// build time or fails, and the reader then watches only the pipe.
int openPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// A host path as Wine's drive for the host file system shows it; a Windows
// path stays as it is.
std::string windowsPath(const std::string &path)
{
    // Only a leading '/' is converted, so relative paths also pass through unchanged. For example,
    // "/srv/lib/dev.dll" becomes "Z:\srv\lib\dev.dll".
    if (path.empty() || path[0] != '/')
        return path;
    std::string out = "Z:" + path;
    for (char &c : out)
        if (c == '/')
            c = '\\';
    return out;
}

// Any inherited WINEPREFIX is dropped so that the settings' prefix is the only one. WINEDEBUG=-all
// is added only when the caller set no WINEDEBUG of their own.
std::vector<std::string> hostEnvironment(const BridgeSettings &settings)
{
    std::vector<std::string> env;
    bool debugSet = false;
    for (char **e = environ; e && *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("WINEPREFIX=", 0) == 0)
            continue;
        debugSet = debugSet || entry.rfind("WINEDEBUG=", 0) == 0;
        env.push_back(entry);
    }
    env.push_back("WINEPREFIX=" + settings.prefix);
    if (!debugSet)
        env.push_back("WINEDEBUG=-all");
    return env;
}

// The pointers point into strings and stay valid only while that vector lives unchanged. The
// trailing null ends the argv and envp arrays.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> out;
    for (std::string &s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

const char *opName(uint32_t op)
{
    switch (op) {
    case OpAcquireHandle: return "DevAcquireHandle";
    case OpInit: return "DevInit";
    case OpConnectMeta: return "DevConnectMeta";
    case OpDisconnect: return "DevDisconnect";
    case OpFindFirst: return "DevFindFirst";
    case OpFindGetName: return "DevFindGetName";
    case OpFindNext: return "DevFindNext";
    case OpFindClose: return "DevFindClose";
    case OpDeleteFile: return "DevDeleteFile";
    case OpReleaseHandle: return "DevReleaseHandle";
    default: return "an unknown operation";
    }
}

void report(const std::string &line)
{
    const std::string text = "devmode bridge: " + line + "\n";
    // One write, so lines from two fixtures never interleave.
    ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

std::shared_ptr<HostSession> HostSession::start(const BridgeSettings &settings, std::string &why)
{
    int toHost[2], fromHost[2];
    // Close-on-exec keeps these ends out of other programs the process runs; the dup2 onto stdin
    // and stdout gives the child copies without that flag.
    if (pipe2(toHost, O_CLOEXEC) != 0) {
        why = std::string("cannot make the host's channel: ") + std::strerror(errno);
        return nullptr;
    }
    if (pipe2(fromHost, O_CLOEXEC) != 0) {
        why = std::string("cannot make the host's channel: ") + std::strerror(errno);
        ::close(toHost[0]);
        ::close(toHost[1]);
        return nullptr;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toHost[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromHost[1], STDOUT_FILENO);
    std::vector<std::string> args{settings.wine, settings.host, windowsPath(settings.library)};
    std::vector<std::string> env = hostEnvironment(settings);
    auto argv = pointers(args);
    auto envp = pointers(env);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, settings.wine.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent closes the child's ends; otherwise a read from fromHost would never see end of
    // file when the host exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toHost[0]);
    ::close(fromHost[1]);
    if (spawned != 0) {
        why = "cannot run " + settings.wine + ": " + std::strerror(spawned);
        ::close(toHost[1]);
        ::close(fromHost[0]);
        return nullptr;
    }

    std::shared_ptr<HostSession> session(new HostSession);
    session->m_pid = pid;
    session->m_toHost = toHost[1];
    session->m_fromHost = fromHost[0];
    session->m_pidfd = openPidfd(pid);
    // The reader owns a reference: it outlives every caller and reaps the host.
    std::thread([s = session] { s->readerMain(); }).detach();

    // A negative m_helloStatus means no greeting yet. The loop absorbs spurious wakeups.
    std::unique_lock lock(session->m_mutex);
    const auto deadline = Clock::now() + std::chrono::milliseconds(settings.startLimitMs);
    while (session->m_helloStatus < 0 && !session->m_dead) {
        if (session->m_changed.wait_until(lock, deadline) == std::cv_status::timeout && session->m_helloStatus < 0) {
            lock.unlock();
            why = "the host did not start within " + std::to_string(settings.startLimitMs) + " ms";
            // An empty line makes fail report nothing, since why already says it. fail also kills
            // the host.
            session->fail("", true);
            return nullptr;
        }
    }
    // The reader set m_lastFault, through describeExit, when the pipe closed.
    if (session->m_dead && session->m_helloStatus < 0) {
        why = "the host ended before it was ready (" + session->m_lastFault + "): " + settings.wine + " "
            + settings.host;
        return nullptr;
    }
    if (session->m_helloStatus != 0) {
        why = session->m_helloText.empty() ? std::string("the host cannot use its library") : session->m_helloText;
        lock.unlock();
        // A greeting that refuses the library is answered by closing the host's input, with the
        // reader forcing it out after the grace period.
        session->end();
        return nullptr;
    }
    return session;
}

HostSession::~HostSession()
{
    // This runs only once the last shared pointer is gone, and the reader thread holds one until
    // it returns.
    for (int fd : {m_toHost, m_fromHost, m_pidfd})
        if (fd >= 0)
            ::close(fd);
}

bool HostSession::alive()
{
    std::lock_guard lock(m_mutex);
    return !m_dead;
}

bool HostSession::send(const std::string &bytes)
{
    // m_writeMutex keeps messages from concurrent callers from interleaving. m_toHost is -1 once
    // closeInput has run.
    std::lock_guard lock(m_writeMutex);
    if (m_toHost < 0)
        return false;
    // A host that has gone must not take the program with it: the broken pipe
    // is an error here, never a signal.
    sigset_t pipeOnly, old;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    // While SIGPIPE is blocked on this thread, a write to a closed pipe leaves the signal pending.
    // sigtimedwait with a zero wait then consumes it, unless one was pending before, which is left
    // alone. The old mask is restored afterwards.
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    const bool pipeWasPending = sigismember(&pendingBefore, SIGPIPE);

    const char *p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(m_toHost, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write returning zero counts as failure, so the loop cannot spin on it.
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (!ok && !pipeWasPending) {
        const timespec none{0, 0};
        sigtimedwait(&pipeOnly, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

bool HostSession::call(uint32_t op, const Writer &args, int limitMs, int32_t *stopWord, int32_t &result,
                       std::string &reply)
{
    // Pending lives on this stack while m_pending holds its address. Every path after registration
    // erases it below, before returning.
    Pending pending;
    pending.op = op;
    uint32_t id;
    {
        std::lock_guard lock(m_mutex);
        if (m_dead)
            return false;
        // takeFrames reads id 0 as the greeting, not as a reply.
        id = m_nextId++;
        m_pending[id] = &pending;
    }
    Writer frame;
    frame.u32(id);
    frame.u32(op);
    const std::string framed = frame.framed();
    // Header and arguments as one message: the length covers both.
    std::string message = args.framed();
    uint32_t length = 0;
    std::memcpy(&length, message.data(), 4);
    length += 8;
    std::memcpy(&message[0], &length, 4);
    message.insert(4, framed.substr(4));

    // On failure the session is dead, so the wait loop below ends at once.
    if (!send(message))
        fail(std::string("the host's channel closed before ") + opName(op), true);

    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    bool stopPassed = false;
    std::unique_lock lock(m_mutex);
    while (!pending.done && !m_dead) {
        if (stopWord && !stopPassed) {
            // With a stop word, the call wakes every 2 ms to read it until the stop has been
            // passed on once. After that it waits for the deadline like any other call.
            m_changed.wait_for(lock, kStopPoll);
            if (!pending.done && !m_dead && __atomic_load_n(stopWord, __ATOMIC_ACQUIRE) == DEV_STOP_VALUE) {
                stopPassed = true;
                lock.unlock();
                Writer stop;
                stop.u32(id);
                stop.u32(OpStop);
                stop.i32(DEV_STOP_VALUE);
                // The stop message reuses the call's id and is sent without m_mutex, since a write
                // may block.
                send(stop.framed());
                lock.lock();
            }
        } else {
            m_changed.wait_until(lock, deadline);
        }
        if (!pending.done && !m_dead && Clock::now() >= deadline) {
            lock.unlock();
            // A timeout kills the host, and the dead flag then ends the loop. The lock is dropped
            // because fail takes m_mutex.
            fail(std::string("no answer to ") + opName(op) + " within " + std::to_string(limitMs)
                     + " ms; the host is ended",
                 true);
            lock.lock();
        }
    }
    // The entry is erased under the lock, so the reader never writes into a Pending that has gone
    // out of scope.
    m_pending.erase(id);
    if (!pending.done)
        return false;
    Reader in(pending.body.data(), pending.body.size());
    // The body begins with the 4-byte result, and the rest is the operation's reply. A body
    // shorter than 4 bytes ends the host.
    result = in.i32();
    if (!in.ok()) {
        lock.unlock();
        malformed(op);
        return false;
    }
    reply = pending.body.substr(4);
    return true;
}

void HostSession::malformed(uint32_t op)
{
    fail(std::string("a malformed reply to ") + opName(op) + " from the host; the host is ended", true);
}

// The caller holds m_mutex. For example, this gives "during DevInit, DevFindNext", or "with no
// call pending".
std::string HostSession::pendingNames()
{
    std::string names;
    for (const auto &[id, pending] : m_pending)
        if (!pending->done)
            names += (names.empty() ? "" : ", ") + std::string(opName(pending->op));
    return names.empty() ? "with no call pending" : "during " + names;
}

void HostSession::fail(const std::string &line, bool killHost)
{
    {
        std::lock_guard lock(m_mutex);
        // Only the first fault is recorded. It is not reported while ending or before the
        // greeting, and every waiter is woken each time.
        if (!m_dead) {
            m_dead = true;
            // Before the greeting the fault is the start's, which says it.
            if (!line.empty() && !m_ending && m_helloStatus >= 0)
                report(line);
            m_lastFault = line;
        }
        m_changed.notify_all();
    }
    if (killHost) {
        std::lock_guard lock(m_mutex);
        // The kill happens under m_mutex and only before reaping, so it never reaches a reused
        // pid.
        if (!m_reaped)
            ::kill(m_pid, SIGKILL);
    }
    closeInput();
}

void HostSession::closeInput()
{
    std::lock_guard lock(m_writeMutex);
    if (m_toHost >= 0) {
        ::close(m_toHost);
        m_toHost = -1;
    }
}

// Setting m_ending silences fail's report and starts the reader's grace period. Closing the input
// gives the host end of file on its stdin.
void HostSession::end()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    closeInput();
}

std::string HostSession::describeExit()
{
    // The host's end shows on the pid descriptor a moment after its output
    // closes; wait that moment so the line can say how it ended.
    if (m_pidfd >= 0) {
        pollfd p{m_pidfd, POLLIN, 0};
        ::poll(&p, 1, 1000);
    }
    int status = 0;
    {
        // Reaped under the lock, so no kill ever reaches a pid used again.
        std::lock_guard lock(m_mutex);
        // If the host has not exited yet, nothing is reaped here; the reader's last step kills and
        // reaps it.
        if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
            return "the host's channel closed";
        m_reaped = true;
    }
    if (WIFSIGNALED(status))
        return "the host was killed by signal " + std::to_string(WTERMSIG(status));
    return "the host exited with status " + std::to_string(WEXITSTATUS(status));
}

// Splits whole messages off the buffer and hands each to its waiting call.
bool HostSession::takeFrames(std::string &buffer, std::string &fault)
{
    // Each frame is a 4-byte length, counting the id and the body, then the id, then the body. For
    // example, a length of 8 carries a 4-byte body and takes 12 bytes.
    size_t at = 0;
    while (buffer.size() - at >= 4) {
        uint32_t length = 0;
        std::memcpy(&length, buffer.data() + at, 4);
        if (length < 4 || length > kMaxMessage) {
            fault = "a malformed message from the host (length " + std::to_string(length) + ")";
            return false;
        }
        // An incomplete frame stays in the buffer for the next read.
        if (buffer.size() - at - 4 < length)
            break;
        uint32_t id = 0;
        std::memcpy(&id, buffer.data() + at + 4, 4);
        std::string body = buffer.substr(at + 8, length - 4);
        at += 4 + length;

        std::lock_guard lock(m_mutex);
        if (id == 0) {
            Reader in(body.data(), body.size());
            const int32_t status = in.i32();
            in.text(m_helloText);
            // A second greeting is a fault. Any nonzero status is stored as 1, since start tells
            // only ready from refused.
            if (!in.ok() || m_helloStatus >= 0) {
                fault = "a malformed greeting from the host";
                return false;
            }
            m_helloStatus = status == 0 ? 0 : 1;
        } else {
            auto it = m_pending.find(id);
            // A reply to an id with no call, or a second reply to one call, is a fault.
            if (it == m_pending.end() || it->second->done) {
                fault = "a reply from the host to no call (id " + std::to_string(id) + ")";
                return false;
            }
            it->second->body = std::move(body);
            it->second->done = true;
        }
        m_changed.notify_all();
    }
    // The consumed bytes are removed in one step, after every whole frame has been handed on.
    buffer.erase(0, at);
    return true;
}

void HostSession::readerMain()
{
    std::string buffer;
    std::string fault;
    char chunk[64 * 1024];
    auto endingSince = std::chrono::steady_clock::time_point();
    for (;;) {
        pollfd fds[2] = {{m_fromHost, POLLIN, 0}, {m_pidfd, POLLIN, 0}};
        // The 200 ms timeout lets the loop look at m_ending even when the host is silent.
        const int ready = ::poll(fds, m_pidfd >= 0 ? 2 : 1, 200);
        if (ready < 0 && errno != EINTR) {
            fault = std::string("cannot watch the host: ") + std::strerror(errno);
            break;
        }
        // POLLHUP and POLLERR lead to a read that returns zero or fails, which ends the loop with
        // the exit description.
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::read(m_fromHost, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fault = describeExit();
                break;
            }
            buffer.append(chunk, size_t(n));
            if (!takeFrames(buffer, fault)) {
                fail(fault + "; the host is ended", true);
                // takeFrames' fault has already been reported by fail with a kill, so it is
                // cleared to skip the report below.
                fault.clear();
                break;
            }
            continue;
        }
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            // The host ended although another process still holds its output
            // open; what it wrote is all there is.
            fault = describeExit();
            break;
        }
        // A host told to leave that doesn't is ended by force.
        bool ending;
        {
            std::lock_guard lock(m_mutex);
            ending = m_ending;
        }
        if (ending) {
            // The first idle pass after end records the time. Once kLeaveGraceMs (2000 ms) have
            // passed, each pass sends SIGKILL until the pipe closes.
            if (endingSince == std::chrono::steady_clock::time_point())
                endingSince = std::chrono::steady_clock::now();
            else if (std::chrono::steady_clock::now() - endingSince > std::chrono::milliseconds(kLeaveGraceMs))
                ::kill(m_pid, SIGKILL);
        }
    }
    if (!fault.empty()) {
        std::string line;
        {
            std::lock_guard lock(m_mutex);
            line = fault + " " + pendingNames();
        }
        // The host is already gone here, so fail only records the fault, naming the calls still
        // waiting, and closes the input.
        fail(line, false);
    }
    std::lock_guard lock(m_mutex);
    // If describeExit did not reap the host, this kills it and waits for it, retrying on EINTR,
    // all under the lock that fail's kill also takes.
    if (!m_reaped) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_reaped = true;
    }
}

} // namespace winebridge
