/*
 * Splits text at commas and line feeds in two ways: SplitList clears and refills one shared fixed
 * table that splitToken then reads, while splitAt returns uncut pieces in a vector.
 */
#include "config/SplitList.h"

#include <cstring>

namespace {

char g_splitTable[kSplitSlots][kSplitSlotSize];

} // namespace

std::vector<std::string> splitAt(const std::string &value, std::string_view separators)
{
    // Starting with one piece means "a,,b" gives three pieces, the middle one empty.
    std::vector<std::string> pieces(1);
    for (const char c : value) {
        if (separators.find(c) != std::string_view::npos)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

std::vector<std::string> splitAllTokens(const std::string &value)
{
    return splitAt(value, ",\n");
}

int SplitList(const std::string &value)
{
    std::memset(g_splitTable, 0, sizeof g_splitTable);
    int slot = 0;
    size_t length = 0;
    for (const char c : value) {
        if (c == ',' || c == '\n') {
            // The 64th separator stops the split: all 64 slots count, and later bytes are dropped.
            if (++slot == kSplitSlots)
                return kSplitSlots;
            length = 0;
        } else if (length < kSplitSlotSize - 1) {
            g_splitTable[slot][length++] = c;
        }
    }
    return slot + 1;
}

const char *splitToken(int index)
{
    if (index < 0 || index >= kSplitSlots)
        return "";
    return g_splitTable[index];
}
