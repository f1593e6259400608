/*
 * Parses combo text into a 32-bit integer: comboInteger trims the text and takes a sign and a base
 * prefix, then magnitude adds up the digits through digitValue, giving up as soon as the value
 * passes 2^31; the sign then decides whether 2^31 itself fits.
 */
#include "app/ComboInteger.h"

#include "common/Exception.h"

#include <cstdint>
#include <optional>

namespace {

bool isBlankOrControl(char c)
{
    // Every byte up to the space; the unsigned cast makes bytes from 128 up count as text rather
    // than as control characters.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string trimmed(const std::string &text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlankOrControl(text[first]))
        ++first;
    while (last > first && isBlankOrControl(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::optional<int> digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    if (value < 0 || value >= base)
        return std::nullopt;
    return value;
}

// The magnitude of the digits from `pos`, or nothing when there are none, one
// is not a digit of `base`, or the number outgrows every 32-bit value.
std::optional<uint64_t> magnitude(const std::string &text, size_t pos, int base)
{
    constexpr uint64_t kBeyondInt32 = uint64_t{1} << 31;
    if (pos >= text.size())
        return std::nullopt;
    uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const std::optional<int> digit = digitValue(text[pos], base);
        if (!digit)
            return std::nullopt;
        value = value * base + *digit;
        // Checked after each digit, so the value stays below 2^31 × 16 + 16 and can't wrap the 64
        // bits.
        if (value > kBeyondInt32)
            return std::nullopt;
    }
    return value;
}

} // namespace

int32_t comboInteger(const std::string &text)
{
    const std::string number = trimmed(text);
    size_t pos = 0;
    bool negative = false;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
        negative = number[pos++] == '-';
    int base = 10;
    if (pos < number.size() && (number[pos] == '$' || number[pos] == 'x' || number[pos] == 'X')) {
        base = 16;
        pos += 1;
    } else if (number.compare(pos, 2, "0x") == 0 || number.compare(pos, 2, "0X") == 0) {
        base = 16;
        pos += 2;
    }
    const std::optional<uint64_t> value = magnitude(number, pos, base);
    // The negative side reaches one further: "-2147483648" fits, while "2147483648" throws.
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (!value || *value > limit)
        throw Exception(formatText("'%s' is not a valid integer value", number.c_str()));
    // Negated in 64 bits, since 2^31 has no positive 32-bit form.
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(*value)) : static_cast<int32_t>(*value);
}
