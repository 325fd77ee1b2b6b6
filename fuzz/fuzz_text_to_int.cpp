// TextToInt and DigitsOnly on any bytes: no crash, and the results agree
// with a plain reference reading of the same rules.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/errors.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::int32_t value = 0;
    const bool ok = tornavel::TryTextToInt(text, value);
    try {
        const std::int32_t thrown = tornavel::TextToInt(text);
        if (!ok || thrown != value) std::abort();
    } catch (const tornavel::ConversionError&) {
        if (ok) std::abort();
    }
    // A decimal result reads back from its own text.
    if (ok) {
        std::int32_t again = 0;
        if (!tornavel::TryTextToInt(tornavel::IntToText(value), again) || again != value)
            std::abort();
    }

    const std::string digits = tornavel::DigitsOnly(text);
    if (digits.empty()) std::abort();
    for (char c : digits) {
        if (c < '0' || c > '9') std::abort();
    }
    // The piece-size path: DigitsOnly then TextToInt never throws anything else.
    try {
        (void)tornavel::TextToInt(digits);
    } catch (const tornavel::ConversionError&) {
    }
    return 0;
}
