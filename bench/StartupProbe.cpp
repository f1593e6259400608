#include "StartupProbe.h"

#include "ProcessProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Our environment for the program, on the probe's display and with the
// toolkit's own platform choice, whatever ours is.
std::vector<std::string> childEnvironment(const std::string &display)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

// A window may be gone by the time we ask about it (a previous run's, ended):
// that is no reason to end the bench, which Xlib's default handler would.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

StartupProbe::StartupProbe(const std::string &display)
    : m_display(display)
{
    XSetErrorHandler(ignoreXError);
    m_x = XOpenDisplay(display.c_str());
    if (!m_x)
        throw std::runtime_error("cannot open display " + display);
    // Every window mapped straight onto the root: there is no window manager.
    XSelectInput(m_x, DefaultRootWindow(m_x), SubstructureNotifyMask);
    XSync(m_x, False);
}

StartupProbe::~StartupProbe()
{
    XCloseDisplay(m_x);
}

bool StartupProbe::mappedBy(unsigned long window, int pid)
{
    const Atom pidAtom = XInternAtom(m_x, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(m_x, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
            == Success
        && data && items == 1 && format == 32)
        ours = int(*reinterpret_cast<unsigned long *>(data)) == pid;
    if (data)
        XFree(data);
    return ours;
}

StartupProbe::Launch StartupProbe::launch(const std::string &program, const std::string &argument,
                                          const std::filesystem::path &folder, int idleMs)
{
    // Everything the child needs is made before the fork: it only changes
    // folder, silences its output and executes.
    const std::vector<std::string> env = childEnvironment(m_display);
    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.c_str()), argument.empty() ? nullptr : const_cast<char *>(argument.c_str()),
                    nullptr};
    const std::string dir = folder.string();
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(devNull);

    Launch launch;
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    bool shown = false;
    while (!shown) {
        while (!shown && XPending(m_x)) {
            XEvent event;
            XNextEvent(m_x, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && mappedBy(event.xmap.window, pid)) {
                launch.msToShow = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                shown = true;
            }
        }
        if (shown)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            throw std::runtime_error(program + " showed no window");
        }
        pollfd wait{ConnectionNumber(m_x), POLLIN, 0};
        poll(&wait, 1, int(left));
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    launch.residentKiB = processProbe::residentKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return launch;
}
