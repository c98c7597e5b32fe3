// The decimal input field, fed arbitrary bytes. Each kind's result is
// checked against a reading worked out apart from the engine: on strings,
// comparing digit texts with the kind's limits, and converting with strtoll.
#include "engine/conversions.h"
#include "engine/fixed_text.h"
#include "fuzz_support.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using bitmora::INPUT_CONVERSION_ERROR;
using bitmora::VALUE_TEXT_LENGTH;

// The value the field holds, or nothing when the field is no value of the
// kind. Blanks go first, wherever they are; what is left must be one
// optional sign and digits, and a field with no digits reads as zero.
template <typename Int>
std::optional<Int> expected_reading(std::string_view text) {
    std::string_view field = text.substr(0, bitmora_fuzz::decimal_field_width<Int>());
    field = field.substr(0, field.find(','));

    std::string packed;
    for (const char c : field) {
        if (c != ' ') {
            packed.push_back(c);
        }
    }
    bool negative = false;
    std::string_view digits = packed;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return Int{0};
    }

    // The limit's digits, without a sign: "128" for a negative kind-1 value.
    std::string limit = negative ? std::to_string(static_cast<long long>(std::numeric_limits<Int>::min()))
                                 : std::to_string(static_cast<long long>(std::numeric_limits<Int>::max()));
    if (negative) {
        limit.erase(0, 1);
    }
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > std::string_view(limit))) {
        return std::nullopt;
    }
    const std::string signed_text = (negative ? "-" : "") + std::string(digits);
    errno = 0;
    const long long wide = std::strtoll(signed_text.c_str(), nullptr, 10);
    if (errno != 0) {
        std::abort();  // the limit check above leaves nothing out of range
    }
    return static_cast<Int>(wide);
}

template <typename Int>
void check_kind(std::string_view text) {
    constexpr int kind = bitmora_fuzz::kind_of<Int>();
    constexpr std::size_t width = bitmora_fuzz::decimal_field_width<Int>();

    Int value = 0;
    const std::int32_t status = bitmora::read_decimal_field<Int>(text, value);
    BITMORA_FUZZ_REQUIRE(status == 0 || status == INPUT_CONVERSION_ERROR, kind);

    const std::optional<Int> expected = expected_reading<Int>(text);
    BITMORA_FUZZ_REQUIRE((status == 0) == expected.has_value(), kind);
    if (status != 0) {
        return;
    }
    BITMORA_FUZZ_REQUIRE(value == *expected, kind);

    // Only the field's own characters count: what follows it cannot matter.
    Int cut_value = 0;
    BITMORA_FUZZ_REQUIRE(bitmora::read_decimal_field<Int>(text.substr(0, width), cut_value) == 0, kind);
    BITMORA_FUZZ_REQUIRE(cut_value == value, kind);

    // The value the field accepted is shown again in the field: at its own
    // width and right-aligned across the whole field, it must read back.
    const std::int32_t own_width = bitmora::decimal_width(value);
    BITMORA_FUZZ_REQUIRE(own_width >= 1 && static_cast<std::size_t>(own_width) <= width, kind);
    for (const int shown_width : {static_cast<int>(own_width), static_cast<int>(width)}) {
        const std::string shown = bitmora::write_decimal_text(value, shown_width);
        BITMORA_FUZZ_REQUIRE(shown.size() == static_cast<std::size_t>(shown_width), kind);
        BITMORA_FUZZ_REQUIRE(shown.find('*') == std::string::npos, kind);
        Int again = 0;
        BITMORA_FUZZ_REQUIRE(
            bitmora::read_decimal_field<Int>(bitmora::assign_text(shown, VALUE_TEXT_LENGTH), again) == 0, kind);
        BITMORA_FUZZ_REQUIRE(again == value, kind);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // The dialog hands over the edit control's text stored in 25 characters;
    // the raw bytes also try texts shorter than a field.
    const std::string stored = bitmora::assign_text(raw, VALUE_TEXT_LENGTH);
    bitmora_fuzz::for_each_kind([&](auto kind_value) {
        using Int = decltype(kind_value);
        check_kind<Int>(stored);
        check_kind<Int>(raw);
    });
    return 0;
}
