/*
 * Converts between integers and text and cleans up digit strings; TextToInt is TryTextToInt plus
 * an exception, and PadNumber builds on IntToText.
 */
#include "platform/text.h"

#include <limits>

#include "platform/errors.h"

namespace tornavel {

std::string IntToText(std::int64_t n) { return std::to_string(n); }

namespace {

int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    }
    // A letter that is valid in hex but not in the current base, such as 'a' with base 10, gives
    // -1.
    return v < base ? v : -1;
}

}  // namespace

bool TryTextToInt(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, or text that is only a sign or a prefix such as "-" or "$", is rejected.
    if (i == text.size()) return false;
    // A negative number may reach 2147483648, one more than the largest positive value, so
    // INT32_MIN parses.
    const std::int64_t limit =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0) return false;
        magnitude = magnitude * base + d;
        // The check runs after every digit, so the magnitude stays within int64 even for long
        // input.
        if (magnitude > limit) return false;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    value = static_cast<std::int32_t>(result);
    return true;
}

std::int32_t TextToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryTextToInt(text, value)) throw ConversionError(std::string(text));
    return value;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string PadNumber(int width, std::int64_t number) {
    std::string digits = IntToText(number);
    if (static_cast<int>(digits.size()) < width) {
        // PadNumber(5, 42) gives "00042"; a text that is already 5 or more characters long is kept
        // as it is.
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string DigitsOnly(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9') out.push_back(c);
    }
    // "abc" gives "0", never an empty string.
    return out.empty() ? std::string("0") : out;
}

}  // namespace tornavel
