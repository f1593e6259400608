// Stands in for Wine and devmode-host.exe in the bridge's fault tests: it is
// named as the settings' `wine`, so it is run as `fake <host> <library>`, and
// the library's name says how it misbehaves.
#include "winebridge/Wire.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace devwire;

namespace {

bool readExact(void *out, size_t n)
{
    char *p = static_cast<char *>(out);
    while (n > 0) {
        const ssize_t got = ::read(STDIN_FILENO, p, n);
        if (got <= 0)
            return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

void writeAll(const std::string &bytes)
{
    if (::write(STDOUT_FILENO, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        std::exit(4);
}

void greet(int32_t status, const std::string &why)
{
    Writer hello;
    hello.u32(0);
    hello.i32(status);
    hello.text(why.c_str(), why.size());
    writeAll(hello.framed());
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode == "die-early")
        return 53;  // as Wine does when it cannot open the host
    if (mode == "cannot-load")
        greet(1, "cannot load the device-mode library Z:\\missing.dll (error 126)");
    else if (mode != "no-greeting")
        greet(0, "");
    for (;;) {
        uint32_t length = 0, id = 0;
        if (!readExact(&length, 4) || length < 8 || !readExact(&id, 4))
            return 0;
        std::string rest(length - 4, '\0');
        if (!readExact(rest.data(), rest.size()))
            return 0;
        Writer reply;
        if (mode == "short") {
            // The call's id and not even a result.
            reply.u32(id);
            writeAll(reply.framed());
        } else if (mode == "garbage") {
            writeAll(std::string("\x01\x00\x00\x00\xff", 5));
        } else if (mode == "exit") {
            return 3;
        }
        // silent, no-greeting and cannot-load answer nothing.
    }
}
