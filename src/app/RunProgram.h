#pragma once

struct DevApi;

// The program on the application object that exists already: creates the main
// window, shows it and serves the loop until one of the three endings (the
// operator closes the window; the COM dialog's OK; an empty selectlist), then
// winds down every job still running, before the windows and handles it uses
// go. An exception that escapes the main window's creation is shown in the
// standard error box. Returns the exit code, which is always 0.
int runProgram(const DevApi &api);
