// Decimal texts of a fixed width, and the width decimal_width gives a value.
// The first byte picks the width (from a few below zero to wider than any
// field), the rest is the value, cut to each kind. The reference text is the
// standard library's, not the engine's.
#include "engine/conversions.h"
#include "engine/fixed_text.h"
#include "fuzz_support.h"

#include <string>

namespace {

template <typename Int>
void check_kind(Int value, int width) {
    constexpr int kind = bitmora_fuzz::kind_of<Int>();
    const std::string digits = std::to_string(static_cast<long long>(value));

    // decimal_width comes from a single-precision logarithm, so just below a
    // power of ten it may count one column too many, but never one too few:
    // a value shown at its width must never turn into asterisks.
    const std::int32_t own_width = bitmora::decimal_width(value);
    BITMORA_FUZZ_REQUIRE(own_width >= static_cast<std::int32_t>(digits.size()), kind);
    BITMORA_FUZZ_REQUIRE(own_width <= static_cast<std::int32_t>(digits.size()) + 1, kind);

    const std::string text = bitmora::write_decimal_text(value, width);
    BITMORA_FUZZ_REQUIRE(text.size() == static_cast<std::size_t>(width > 0 ? width : 0), kind);
    if (width <= 0 || static_cast<std::size_t>(width) < digits.size()) {
        // Too narrow: nothing but asterisks, and never at the value's own width.
        BITMORA_FUZZ_REQUIRE(text.find_first_not_of('*') == std::string::npos, kind);
        BITMORA_FUZZ_REQUIRE(width < own_width, kind);
        return;
    }
    // Right-aligned: blanks, then exactly the value's text.
    const std::size_t pad = text.size() - digits.size();
    BITMORA_FUZZ_REQUIRE(text.find_first_not_of(' ') == pad, kind);
    BITMORA_FUZZ_REQUIRE(text.compare(pad, std::string::npos, digits) == 0, kind);

    // A text that fits the kind's input field reads back as the value; the
    // leading blanks count for the field, so a wider text may not.
    if (width >= own_width && static_cast<std::size_t>(width) <= bitmora_fuzz::decimal_field_width<Int>()) {
        Int again = 0;
        const std::string stored = bitmora::assign_text(text, bitmora::VALUE_TEXT_LENGTH);
        BITMORA_FUZZ_REQUIRE(bitmora::read_decimal_field<Int>(stored, again) == 0, kind);
        BITMORA_FUZZ_REQUIRE(again == value, kind);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int width = static_cast<int>(data[0] % 40) - 4;
    const std::int64_t wide = bitmora_fuzz::value_from_bytes(data + 1, size - 1);
    bitmora_fuzz::for_each_kind([&](auto kind_value) {
        using Int = decltype(kind_value);
        const Int value = static_cast<Int>(wide);
        check_kind<Int>(value, width);
        // The widths that matter most: the value's own, one less, the field's.
        const int own_width = bitmora::decimal_width(value);
        check_kind<Int>(value, own_width);
        check_kind<Int>(value, own_width - 1);
        check_kind<Int>(value, static_cast<int>(bitmora_fuzz::decimal_field_width<Int>()));
    });
    return 0;
}
