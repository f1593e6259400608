#pragma once

#include <string>

// What a format job may do to its fixture's station window: the report
// operations and the Start button's caption. The job calls these on its own
// thread; an implementation applies each change to the window in the order
// issued.
class StationDisplay
{
public:
    virtual ~StationDisplay() = default;

    // 0 means the gauge's MinValue, 999 its MaxValue, anything else that value.
    virtual void SetGauge(int value) = 0;
    // Adds n to the gauge's Progress while it is below MaxValue - 10.
    virtual void StepGauge(int n) = 0;
    virtual void AddLog(const std::string &text) = 0;
    // sign > 0 lime, < 0 red, 0 button face; the colour changes before the text.
    virtual void ShowVerdict(const std::string &text, int sign) = 0;
    // SetGauge 0, then the log emptied, then ShowVerdict("", 0).
    virtual void ResetDisplay() = 0;
    virtual void SetStartCaption(const std::string &caption) = 0;
};
