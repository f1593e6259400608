// A program on the bridge that is killed in the middle of a connect: the
// host must not outlive it. Run in a station folder whose COM1 handset takes
// its time: `bridge-client <bridge library>`. Says "connecting" when the
// host is up and the connect is about to go out.
#include "devlink/DevModeLib.h"

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 2;
    auto acquire = reinterpret_cast<decltype(&DevAcquireHandle)>(dlsym(library, "DevAcquireHandle"));
    auto connect = reinterpret_cast<decltype(&DevConnectMeta)>(dlsym(library, "DevConnectMeta"));
    int32_t handle = 0;
    if (!acquire || !connect || acquire(&handle) != 0)
        return 3;
    ConnectRequest request{};
    request.words[0] = 1;
    request.words[15] = 40000;
    int32_t stop = 0;
    unsigned char report[DEV_CONNECT_REPORT_SIZE];
    std::printf("connecting\n");
    std::fflush(stdout);
    return connect(handle, &request, &stop, report) == 0 ? 0 : 1;
}
