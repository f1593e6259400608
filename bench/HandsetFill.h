#pragma once

#include "config/Scheme.h"

#include <filesystem>

// The bench scheme: the system folder C:\sys, the delete prefix "log_" spared
// by "keep", and, when asked, the custom folder D:\custom.
Scheme benchScheme(bool customPass);

// Lays out (or tops up) the handset `handsets/COM<port>` under `station`:
// a drill file with an immediate connect; in C:\sys `selected` names the
// bench scheme selects beside a few it leaves; in D:\custom `custom` files.
// Only missing files are written, so refilling after a job is cheap.
void fillHandset(const std::filesystem::path &station, int port, int selected, int custom);

// Whether a job on the bench scheme cleared the handset: the system folder
// holds only the names the scheme leaves, and the custom folder is empty.
bool handsetCleared(const std::filesystem::path &station, int port);
