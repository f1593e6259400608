#pragma once

// The two text steps every small settings reader here takes on a line of an
// ini file: blanks cut from both ends, and keys and section names compared
// in lower case. Header-only, so the libraries built for Windows share it too.

#include <algorithm>
#include <cctype>
#include <string>

namespace iniline {

inline std::string trimmed(const std::string &s)
{
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(s.begin(), s.end(), isSpace);
    auto end = std::find_if_not(s.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
    return std::string(begin, end);
}

inline std::string lowered(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace iniline
