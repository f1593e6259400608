#pragma once

#include "schemecheck/CfgReport.h"

#include <filesystem>

// What each pass would do with `scheme` on the emulated handset in
// `handsetRoot`, judged by the job's own selection code; nothing is deleted.
// Findings that make the job fail or miss files are added to `warnings`.
DryRun dryRunScheme(const Scheme &scheme, const std::filesystem::path &handsetRoot,
                    std::vector<CheckWarning> &warnings);
