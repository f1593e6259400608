#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

// The process-end step's view of the system's process list.
//
// Walks `procDir` in ascending process id and returns the first live process
// whose command name equals `name` without regard to letter case. The command
// name is the kernel's record of the executable's file name, cut at 15
// characters (a program run through a compatibility layer carries its .exe
// name there), so a longer `name` never matches. Ended processes awaiting
// their parent (zombies) are not in the list. No list, no match: nothing.
std::optional<pid_t> findFirstProcessByName(const std::string &name,
                                            const std::string &procDir = "/proc");

// Ends the process at once (SIGKILL: terminating with all rights). False when
// the system refuses, the process is gone, or `pid` names no single process
// (0 and negative ids address groups and are never signalled).
bool terminateProcess(pid_t pid);
