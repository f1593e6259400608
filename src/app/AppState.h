#pragma once

#include <string>

// The main window's title once shown, and the About box's version line.
inline constexpr const char *kCaptionText = "Brisklon2 [Tolvik] ver 2.4.1";

// The process's current directory, taken once when the main window is
// created and kept for the life of the process.
std::string &startDirectory();
