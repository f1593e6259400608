#pragma once

#include <string>
#include <string_view>
#include <vector>

// The split table: 64 slots of 64 bytes holding the tokens of the latest
// split as NUL-terminated texts. A value's tokens beyond the 64th are cut, and
// so is every byte of a token beyond its 63rd (see README.md, "Limits").
constexpr int kSplitSlots = 64;
constexpr int kSplitSlotSize = 64;

// Splits `value` into the split table; returns the number of tokens in it.
int SplitList(const std::string &value);
// Slot `index` of the split table (an empty text outside 0..63).
const char *splitToken(int index);

// Every token of `value`, uncut: a comma or a line feed closes a token, blanks
// stay in it, an empty value is one empty token.
std::vector<std::string> splitAllTokens(const std::string &value);

// Every piece of `value` between any of `separators`, uncut and untrimmed.
std::vector<std::string> splitAt(const std::string &value, std::string_view separators);
