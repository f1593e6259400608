#pragma once

#include "schemecheck/CfgReport.h"

#include <string>

// For people: what the tool loads, the dry run, then the warnings.
std::string reportText(const CfgReport &report);
// For scripts: the shape README.md documents.
std::string reportJson(const CfgReport &report);
