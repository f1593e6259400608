#pragma once

#include <string>

// Where the format jobs keep their records (the `[record]` section of
// cfg.ini). One per process, next to the Scheme record: empty until Select
// fills it, read-only afterwards (the jobs of both fixtures read it without
// locks).
struct RecordSetting
{
    // `folder` as cfg.ini holds it (the bytes, as read).
    std::string value;
    // The folder the jobs append to: absolute, `value` taken from the start
    // directory when it is relative. Empty when records are off.
    std::string folder;
};

// The process's record setting.
RecordSetting &theRecordSetting();
