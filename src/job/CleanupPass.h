#pragma once

#include <string>

class TThreadFmt;

// Deletes every file of the system-file path that a delete prefix selects and
// no remain token spares. True when every selected name was deleted, or none
// was selected.
bool CleanSystemFiles(TThreadFmt &job);

// Deletes every entry of each folder of the custom-file path list. True when
// every folder was searched, each search opened was closed without error and
// every entry found was deleted.
bool CleanCustomFiles(TThreadFmt &job);

// The log line naming a file that a pass could not clear: it stays on the
// handset. The name goes in as the library gave it, byte for byte.
inline std::string stayedFileLine(const char *name)
{
    return "--->delete file fail[" + std::string(name) + "]";
}
