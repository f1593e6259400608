#pragma once

#include "records/YieldSummary.h"

#include <string>

// The yield summary for people: a table per day, then the totals of all the
// days read. Numbers right-aligned, one decimal for the yield.
std::string yieldReportText(const YieldSummary &summary);

// The same figures for an import job: one JSON object, UTF-8, with the field
// names below kept stable from release to release.
//
//   folder, from, to (null: no bound), dayFiles, records, skippedLines,
//   skipped: [{file, count, lines: [the first few line numbers]}],
//   percentileMethod: "nearest rank",
//   days: [{day, groups: [GROUP...], total: TOTAL}],
//   allDays: {groups: [GROUP...], total: TOTAL}
//
//   GROUP: {fixture, scheme, jobs, ok, fail, yieldPercent, medianMs, p95Ms,
//           topFailedStep (null: none), failedSteps: [{step, count}]}
//   TOTAL: the same without fixture and scheme
std::string yieldReportJson(const YieldSummary &summary);
