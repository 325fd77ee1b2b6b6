// Text helpers shared by every subsystem. Texts are 8-bit strings taken as
// they come (file names are bytes); nothing here knows about encodings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tornavel {

// Decimal text, "-" for a negative number.
std::string IntToText(std::int64_t n);

// Leading blanks, an optional sign, then decimal digits, or hexadecimal
// digits after "$", "0x" or "0X". Anything else, or a value outside the
// signed 32-bit range, throws ConversionError naming the text.
std::int32_t TextToInt(std::string_view text);

// The same rules without an exception: false when the text is no integer.
bool TryTextToInt(std::string_view text, std::int32_t& value);

// The letters a to z made capital; every other byte unchanged.
std::string ToUpperAscii(std::string_view text);

// The decimal text of number with "0"s in front until it is at least width
// characters long; never cut.
std::string PadNumber(int width, std::int64_t number);

// The text with every character other than '0'..'9' removed, or "0" when no
// digit is left.
std::string DigitsOnly(std::string_view text);

// The no-break space as the window's texts hold it (UTF-8).
inline constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

}  // namespace tornavel
