#pragma once

#include <string>

// The close sequence's process-end step: the first process in the system's
// list whose executable name equals `name`, without regard to letter case, is
// terminated. When that is this program, it ends here with exit code 0. A
// process that cannot be ended, or none that matches, is passed over.
void endFirstProcessNamed(const std::string &name);
