#pragma once

#include <ostream>
#include <string>
#include <vector>

// `schemecheck --records FOLDER [--from DATE] [--to DATE] [--json]`: the
// yield summary of a record folder. Takes the arguments without the program
// name, prints the summary on `out` and what went wrong on `err`; returns 0
// when the summary is printed, 2 when the arguments or the folder (or a day
// file in the range) cannot be used.
int runRecordsSummary(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// The usage lines of the records summary, for the scheme checker's help.
const char *recordsUsage();
