// Placeholder until the emulated handsets land: every operation refuses.
#include "devlink/DevModeLib.h"

extern "C" {
int32_t DevAcquireHandle(int32_t *handle) { if (handle) *handle = 0; return -1; }
int32_t DevInit(int32_t, int32_t) { return -1; }
int32_t DevConnectMeta(int32_t, const ConnectRequest *, int32_t *, void *) { return -1; }
int32_t DevDisconnect(int32_t) { return -1; }
int32_t DevFindFirst(int32_t, const char *, const char *, int32_t, int32_t *, uint16_t *) { return -1; }
int32_t DevFindGetName(int32_t, char *name, int32_t size, int32_t *) { if (name && size > 0) name[0] = 0; return -1; }
int32_t DevFindNext(int32_t) { return -1; }
int32_t DevFindClose(int32_t *) { return -1; }
int32_t DevDeleteFile(int32_t, const char *, uint16_t *) { return -1; }
int32_t DevReleaseHandle(int32_t *handle) { if (handle) *handle = 0; return -1; }
}
