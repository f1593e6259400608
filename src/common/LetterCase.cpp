#include "common/LetterCase.h"

#include "common/DisplayText.h"

#include <algorithm>

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The small letter of a Windows-1252 letter pair; any other character as it is.
char32_t smallLetter(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    switch (c) {
    case 0x0160: // Š
    case 0x0152: // Œ
    case 0x017D: // Ž
        return c + 1;
    case 0x0178: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

bool sameIgnoringLetterCase(std::string_view a, std::string_view b)
{
    // Most names are plain ASCII: no need to read them as characters.
    if (isAscii(a) && isAscii(b)) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return smallLetter(static_cast<unsigned char>(x)) == smallLetter(static_cast<unsigned char>(y));
               });
    }
    const std::u32string x = textCharacters(a);
    const std::u32string y = textCharacters(b);
    return x.size() == y.size()
        && std::equal(x.begin(), x.end(), y.begin(), [](char32_t p, char32_t q) { return smallLetter(p) == smallLetter(q); });
}
