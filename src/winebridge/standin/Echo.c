/* An echo library for the bridge's marshalling test: each operation answers
 * from its arguments alone, so a test can tell every byte that crossed the
 * channel, both ways. Exported by ordinal only, like the stand-in. */
#include <stdint.h>
#include <string.h>

#define ECHO_API int32_t __stdcall

ECHO_API EchoAcquireHandle(int32_t *slot)
{
    if (!slot)
        return -7;
    *slot = 0x7ffffffe;
    return 0;
}

ECHO_API EchoInit(int32_t handle, int32_t reserved) { return handle + reserved; }

/* The report: the sum and the exclusive or of words 1 to 18, whether word 19
 * holds an address, and the handle; the result: the stop word as it was. */
ECHO_API EchoConnectMeta(int32_t handle, const int32_t *words, int32_t *stop, void *report)
{
    uint32_t sum = 0, mix = 0;
    for (int i = 0; i < 18; ++i) {
        sum += (uint32_t)words[i];
        mix ^= (uint32_t)words[i] * (uint32_t)(i + 1);
    }
    const int32_t out[4] = {(int32_t)sum, (int32_t)mix, words[18] != 0, handle};
    memcpy(report, out, sizeof out);
    return stop ? *stop : -3;
}

ECHO_API EchoDisconnect(int32_t handle) { return handle; }

ECHO_API EchoFindFirst(int32_t handle, const char *folder, const char *pattern, int32_t mode, int32_t *find,
                       uint16_t *status)
{
    (void)handle;
    *find = (int32_t)(0x80000000u | (uint32_t)mode);
    *status = 0xfedc;
    return (int32_t)(strlen(folder) * 256 + strlen(pattern));
}

/* Every byte value from 0xff down to 0x01, cut to the buffer as a library
 * cuts a long name. */
ECHO_API EchoFindGetName(int32_t find, char *name, int32_t size, int32_t *entry)
{
    int32_t i;
    for (i = 0; i < size - 1 && i < 255; ++i)
        name[i] = (char)(0xff - i);
    name[i] = '\0';
    *entry = find ^ 0x55aa55aa;
    return size;
}

ECHO_API EchoFindNext(int32_t find) { return find; }

ECHO_API EchoFindClose(int32_t *find)
{
    *find = ~*find;
    return 7;
}

/* The status: the name's first byte and its last. */
ECHO_API EchoDeleteFile(int32_t handle, const char *name, uint16_t *status)
{
    (void)handle;
    const size_t n = strlen(name);
    *status = (uint16_t)((unsigned char)name[0] | ((unsigned char)name[n - 1] << 8));
    return (int32_t)n;
}

ECHO_API EchoReleaseHandle(int32_t *slot)
{
    *slot = 0;
    return 0;
}
