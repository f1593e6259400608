#pragma once

class TThreadFmt;

// Deletes every file of the system-file path that a delete prefix selects and
// no remain token spares. True when every selected name was deleted, or none
// was selected.
bool CleanSystemFiles(TThreadFmt &job);

// Deletes every entry of each folder of the custom-file path list. True when
// every folder was searched and each search opened was closed without error.
bool CleanCustomFiles(TThreadFmt &job);
