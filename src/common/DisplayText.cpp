/*
 * Decides once whether the bytes are well-formed UTF-8, and from that verdict either keeps them or
 * reads every byte as Windows-1252. displayText re-encodes such bytes as UTF-8, while
 * textCharacters gives the code points. A single bad byte sends the whole text through
 * Windows-1252, never only part of it.
 */
#include "common/DisplayText.h"

#include <cstdint>

namespace {

// Windows-1252's bytes 0x80 to 0x9F; the five it leaves undefined keep their
// own code points, as the platform's conversion does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// At most three bytes are needed, since every value passed here is below 0x10000 and the table's
// highest is 0x2122; 0x20AC gives E2 82 AC.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t windows1252Character(uint8_t b)
{
    // Below 0x80, and from 0xA0 up, a byte is its own code point.
    return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        char32_t least = 0;
        // least is the smallest code point needing that length, so overlong forms fail: C0 AF
        // decodes to 0x2F, below 0x80. Stray continuation bytes and bytes from F8 up fall to the
        // else.
        if ((b & 0xE0) == 0xC0) {
            more = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, cp = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // Fewer than more bytes remain: for a E2 82, i is 1, n is 3, and 3 - 1 <= 2.
        if (n - i <= static_cast<size_t>(more))
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // A surrogate fails too: ED A0 80 decodes to 0xD800.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::string displayText(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes)
        appendUtf8(out, windows1252Character(static_cast<uint8_t>(c)));
    return out;
}

std::u32string textCharacters(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    if (!isValidUtf8(bytes)) {
        for (const char c : bytes)
            out += windows1252Character(static_cast<uint8_t>(c));
        return out;
    }
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        // The bytes are already validated, so the lead byte's range alone gives the length, and
        // 0x3F >> more masks its payload as 0x1F, 0x0F or 0x07.
        const size_t more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t cp = more == 0 ? b : b & (0x3F >> more);
        for (size_t k = 1; k <= more; ++k)
            cp = (cp << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
        out += cp;
        i += more + 1;
    }
    return out;
}
