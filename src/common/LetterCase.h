#pragma once

#include <string_view>

// cfg.ini names match without regard to letter case, as the platform's profile
// functions match them under the Western code page: the letter pairs of
// Windows-1252 (A/a to Z/z, À/à to Þ/þ without ×/÷, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ) are
// one letter, every other character stands for itself (ß, µ, ª and º have no
// partner there). Each name is read as the station shows it: as UTF-8 where
// its bytes are valid UTF-8, otherwise byte by byte as Windows-1252, so a file
// written here and one written on a Western station both match.
bool sameIgnoringLetterCase(std::string_view a, std::string_view b);
