#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The profile (INI) rules applied to the bytes of a whole file, with no file
// access: the reader and writer of ProfileFile, and the fuzz target, stand on
// these. Section and key names are trimmed and compared without regard to
// letter case (sameIgnoringLetterCase); the first of repeated sections, and the
// first of repeated keys within it, is the one that counts.

// Blanks that surround names and values.
std::string_view trimBlanks(std::string_view text);

// The value of `key` in `section`, trimmed, with one matching pair of quotes
// around it removed, uncut; nothing when the section or key is missing.
std::optional<std::string> profileValue(std::string_view text, std::string_view section,
                                        std::string_view key);

bool profileHasSection(std::string_view text, std::string_view section);

// `text` with `key` of `section` set to `value`: the value replaced where it
// stands, a missing key added after the last non-blank line of its section, a
// missing section added at the end. Every other byte is kept. Throws
// std::invalid_argument for a name or value that would not read back as the
// same line (line ends, NUL, '=' in a key, ']' in a section, an empty key).
std::string profileWithValue(std::string_view text, std::string_view section,
                             std::string_view key, std::string_view value);

// The integer rule: the whole text is an optional sign and digits; hexadecimal
// after "$", or after "0x"/"0X" when longer than two characters. Decimal must
// fit 32 bits signed; hexadecimal up to FFFFFFFF is taken as the 32-bit
// pattern ($FFFFFFFF is -1). Anything else is unreadable.
std::optional<int32_t> parseProfileInt(std::string_view text);
