#pragma once

#include <string>
#include <string_view>

// cfg.ini holds 8-bit texts: a file written on a station with a Western code
// page carries "Schéma" as the byte E9, one written here carries UTF-8. The
// bytes themselves are what the program hands on (section names, folders for
// the library); this is only how they are shown: UTF-8 where the bytes are
// valid UTF-8, otherwise each byte as Windows-1252. Never write the result
// back where the bytes belong.
std::string displayText(std::string_view bytes);

// The characters the bytes stand for, read as displayText reads them.
std::u32string textCharacters(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);
