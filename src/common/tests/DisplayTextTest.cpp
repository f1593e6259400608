/*
 * Runs displayText on each case's bytes and compares the result with the expected UTF-8, naming
 * the case on failure.
 */
#include "common/DisplayText.h"

#include <gtest/gtest.h>

struct DisplayCase
{
    const char *what;
    std::string bytes;
    std::string shown;
};

class DisplayTextTable : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(DisplayTextTable, ShowsBytesAsUtf8OrWindows1252)
{
    EXPECT_EQ(displayText(GetParam().bytes), GetParam().shown) << GetParam().what;
}

// In the bad-byte case, C3 and A9 are read as Windows-1252 too, giving C3 83 and C2 A9 before FF's
// C3 BF; in the cut case, 82 becomes U+201A, encoded E2 80 9A.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayTextTable,
    ::testing::Values(
        DisplayCase{"plain ASCII is unchanged", "SchemeA", "SchemeA"},
        DisplayCase{"valid UTF-8 is kept", "Sch\xC3\xA9ma", "Sch\xC3\xA9ma"},
        DisplayCase{"a Windows byte E9 is e acute", "Sch\xE9ma", "Sch\xC3\xA9ma"},
        DisplayCase{"0x80 is the euro sign", "\x80", "\xE2\x82\xAC"},
        DisplayCase{"an undefined 0x81 keeps its code point", "\x81", "\xC2\x81"},
        DisplayCase{"one bad byte turns the whole text to Windows-1252", "\xC3\xA9\xFF",
                    "\xC3\x83\xC2\xA9\xC3\xBF"},
        DisplayCase{"an overlong form is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        DisplayCase{"a cut sequence is not UTF-8", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"},
        DisplayCase{"a surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}));
