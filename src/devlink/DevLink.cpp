/*
 * Builds, once, the table of the device-mode functions the program was linked against, and returns
 * that same table on every call.
 */
#include "devlink/DevLink.h"

const DevApi &linkedDevApi()
{
    static const DevApi api{
        ::DevAcquireHandle, ::DevInit,        ::DevConnectMeta, ::DevDisconnect,
        ::DevFindFirst,     ::DevFindGetName, ::DevFindNext,    ::DevFindClose,
        ::DevDeleteFile,    ::DevReleaseHandle,
    };
    return api;
}
