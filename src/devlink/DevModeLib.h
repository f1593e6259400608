#pragma once

/* The device-mode library: the ten operations through which the program
 * reaches a handset. Any shared library exporting these names with these
 * declarations can stand in for the one we ship. Every result is 0 for
 * success. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Words 1 to 18 of the connect request, then word 19 widened to a pointer so
 * that it can hold the job object's address on a 64-bit system. */
typedef struct ConnectRequest {
    int32_t words[18];
    void *job;
} ConnectRequest;

/* What the stop flag holds when the operator asks a pending connect to give up. */
#define DEV_STOP_VALUE 1552
/* DevFindFirst on a folder that holds no file. */
#define DEV_FIND_NO_FILE 18
/* Bytes of the connect report the library fills. */
#define DEV_CONNECT_REPORT_SIZE 16

int32_t DevAcquireHandle(int32_t *handle);
int32_t DevInit(int32_t handle, int32_t reserved);
int32_t DevConnectMeta(int32_t handle, const ConnectRequest *request, int32_t *stop_flag, void *report);
int32_t DevDisconnect(int32_t handle);
int32_t DevFindFirst(int32_t handle, const char *folder, const char *pattern, int32_t mode,
                     int32_t *find_handle, uint16_t *status);
int32_t DevFindGetName(int32_t find_handle, char *name, int32_t size, int32_t *entry_value);
int32_t DevFindNext(int32_t find_handle);
int32_t DevFindClose(int32_t *find_handle);
int32_t DevDeleteFile(int32_t handle, const char *name, uint16_t *status);
int32_t DevReleaseHandle(int32_t *handle);

#ifdef __cplusplus
}

#include <cstddef>
static_assert(offsetof(ConnectRequest, job) == 72, "word 19 sits at byte 72");
// On a 32-bit build the request is exactly the nineteen words.
static_assert(sizeof(ConnectRequest) == (sizeof(void *) == 8 ? 80 : 76));
#endif
