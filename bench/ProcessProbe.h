#pragma once

#include <sys/types.h>

// What /proc tells about a process: resident memory, open descriptors and
// threads. -1 when the process can't be read.
namespace processProbe {
long residentKiB(pid_t pid = 0);
int openDescriptors(pid_t pid = 0);
int threads(pid_t pid = 0);
}
