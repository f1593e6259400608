#pragma once

#include "devlink/DevModeLib.h"

// The ten operations as one table, the way the program calls them. The
// program's own table points at the library it was linked against; tests
// hand the job a scripted table instead.
struct DevApi
{
    decltype(&::DevAcquireHandle) DevAcquireHandle;
    decltype(&::DevInit) DevInit;
    decltype(&::DevConnectMeta) DevConnectMeta;
    decltype(&::DevDisconnect) DevDisconnect;
    decltype(&::DevFindFirst) DevFindFirst;
    decltype(&::DevFindGetName) DevFindGetName;
    decltype(&::DevFindNext) DevFindNext;
    decltype(&::DevFindClose) DevFindClose;
    decltype(&::DevDeleteFile) DevDeleteFile;
    decltype(&::DevReleaseHandle) DevReleaseHandle;
};

// The library beside the executable.
const DevApi &linkedDevApi();
