/*
 * Table tests for comboInteger: surrounding whitespace and control characters are trimmed, an
 * optional sign comes first, then decimal digits or hexadecimal after $, x, X, 0x or 0X, within
 * the int32 range; anything else throws Exception with a message quoting the trimmed text.
 */
#include "app/ComboInteger.h"

#include "common/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(ComboInteger, readsDecimalAndHexadecimalWithOptionalSign)
{
    // "\t\r\n12\x01" gives 12, so the trim also drops control characters; both -2147483648 and
    // -$80000000 reach INT32_MIN.
    const struct
    {
        const char *text;
        int32_t value;
    } cases[] = {
        {"7", 7},
        {" 7 ", 7},
        {"\t\r\n12\x01", 12},
        {"007", 7},
        {"0", 0},
        {"+5", 5},
        {"-3", -3},
        {"$1A", 26},
        {"x1a", 26},
        {"X1A", 26},
        {"0x1A", 26},
        {"0X1a", 26},
        {"-$10", -16},
        {"-0x10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$7FFFFFFF", 2147483647},
        {"-$80000000", INT32_MIN},
    };
    for (const auto &c : cases)
        EXPECT_EQ(comboInteger(c.text), c.value) << '"' << c.text << '"';
}

// A sign after the prefix, hex digits without a prefix, a bare sign or prefix and values past
// int32 all fail; blank text is quoted as ''.
TEST(ComboInteger, anythingElseIsNotAValidIntegerValueNamingTheTrimmedText)
{
    const struct
    {
        const char *text;
        const char *message;
    } cases[] = {
        {"", "'' is not a valid integer value"},
        {"   ", "'' is not a valid integer value"},
        {" abc ", "'abc' is not a valid integer value"},
        {"1 2", "'1 2' is not a valid integer value"},
        {"-", "'-' is not a valid integer value"},
        {"+-1", "'+-1' is not a valid integer value"},
        {"$", "'$' is not a valid integer value"},
        {"0x", "'0x' is not a valid integer value"},
        {"$-5", "'$-5' is not a valid integer value"},
        {"12h", "'12h' is not a valid integer value"},
        {"1A", "'1A' is not a valid integer value"},
        {"COM3", "'COM3' is not a valid integer value"},
        {"2147483648", "'2147483648' is not a valid integer value"},
        {"-2147483649", "'-2147483649' is not a valid integer value"},
        {"$80000000", "'$80000000' is not a valid integer value"},
        {"99999999999999999999", "'99999999999999999999' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        try {
            comboInteger(c.text);
            ADD_FAILURE() << '"' << c.text << "\" was accepted";
        } catch (const Exception &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

} // namespace
