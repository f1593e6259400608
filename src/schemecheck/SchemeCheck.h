#pragma once

#include <ostream>
#include <string>
#include <vector>

// The whole program: arguments (without the program name) in, the report on
// `out`, usage errors on `err`; returns the exit status (0 clean, 1 with
// warnings, 2 when the file or the arguments cannot be used). With --records
// it prints the yield summary of a record folder instead (runRecordsSummary).
int runSchemeCheck(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
