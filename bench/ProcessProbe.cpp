#include "ProcessProbe.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string procPath(pid_t pid, const char *leaf)
{
    return (pid == 0 ? std::string("/proc/self/") : "/proc/" + std::to_string(pid) + "/") + leaf;
}

// A "Key:   value ..." line of /proc/<pid>/status.
long statusField(pid_t pid, const std::string &key)
{
    std::ifstream status(procPath(pid, "status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

} // namespace

namespace processProbe {

long residentKiB(pid_t pid)
{
    return statusField(pid, "VmRSS");
}

int openDescriptors(pid_t pid)
{
    std::error_code ec;
    int count = 0;
    for (std::filesystem::directory_iterator it(procPath(pid, "fd"), ec), end; !ec && it != end; it.increment(ec))
        ++count;
    // The listing itself holds one descriptor of our own while it runs.
    return ec ? -1 : (pid == 0 ? count - 1 : count);
}

int threads(pid_t pid)
{
    return int(statusField(pid, "Threads"));
}

} // namespace processProbe
