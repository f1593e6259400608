#pragma once

#include <stdexcept>
#include <string>

// The program's general exception: whatever a handler raises with it reaches
// the operator as an error box holding its message, and the program goes on.
class Exception : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// printf-style message building for the system's fixed texts
// ("Unable to write to %s", "Value must be between %d and %d").
std::string formatText(const char *format, ...) __attribute__((format(printf, 1, 2)));
