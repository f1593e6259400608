#pragma once

#include <cstdint>
#include <string>

// The COM dialog's reading of a combo text as a port number: blanks and
// control characters around it are dropped, then an optional sign and decimal
// digits, or hexadecimal digits after "$", "x" or "0x" (x in either case).
// The value must fit a signed 32-bit integer. Anything else throws Exception
// "'<trimmed text>' is not a valid integer value".
int32_t comboInteger(const std::string &text);
