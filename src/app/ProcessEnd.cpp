#include "app/ProcessEnd.h"

#include "platform/ProcessList.h"

#include <cstdlib>
#include <unistd.h>

void endFirstProcessNamed(const std::string &name)
{
    const std::optional<pid_t> pid = findFirstProcessByName(name);
    if (!pid)
        return;
    if (*pid == ::getpid())
        std::_Exit(0);
    // A refusal changes nothing for the close that goes on.
    terminateProcess(*pid);
}
