// Bit texts in both directions, the bit-field cut and join, and the guards
// check_bits and flip_bits that stand before every read of a bit text.
//
// read_binary_text reports any character but '0', '1' and blank before the
// field's end (its width, or a comma); the raw bytes check that report, and
// the bytes turned into those three characters (byte % 3, which leaves '0',
// '1' and ' ' themselves unchanged), or passed through check_bits first as
// the dialog does, check the values.
#include "engine/conversions.h"
#include "engine/fixed_text.h"
#include "engine/kinds.h"
#include "fuzz_support.h"

#include <string>
#include <type_traits>
#include <vector>

namespace {

std::string as_bit_text(std::string_view bytes) {
    static constexpr char bit_characters[3] = {'0', '1', ' '};
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        text.push_back(bit_characters[static_cast<unsigned char>(c) % 3]);
    }
    return text;
}

// A text that must read without a report.
template <typename Int>
Int read_bits(std::string_view text) {
    Int value = 0;
    BITMORA_FUZZ_REQUIRE(bitmora::read_binary_text(text, value) == 0, sizeof(Int));
    return value;
}

// Any bytes: reported exactly when the field holds a character that is no
// bit, and then the value stays untouched.
template <typename Int>
void check_report(std::string_view bytes) {
    std::string_view field = bytes.substr(0, 8 * sizeof(Int));
    field = field.substr(0, field.find(','));
    const bool foreign = field.find_first_not_of("01 ") != std::string_view::npos;
    Int value = 42;
    const std::int32_t status = bitmora::read_binary_text(bytes, value);
    BITMORA_FUZZ_REQUIRE(status == (foreign ? bitmora::INPUT_CONVERSION_ERROR : 0), sizeof(Int));
    if (foreign) BITMORA_FUZZ_REQUIRE(value == 42, sizeof(Int));
}

// The value of a text of '0', '1' and blanks: the kind's first 8 x kind
// characters, blanks left out, the last digit remaining being bit 0.
template <typename Int>
Int expected_bits(std::string_view text) {
    const std::string_view field = text.substr(0, 8 * sizeof(Int));
    std::string digits;
    for (const char c : field) {
        if (c != ' ') {
            digits.push_back(c);
        }
    }
    std::uint64_t bits = 0;
    for (std::size_t position = 0; position < digits.size(); ++position) {
        if (digits[digits.size() - 1 - position] == '1') {
            bits |= std::uint64_t{1} << position;
        }
    }
    return static_cast<Int>(static_cast<std::make_unsigned_t<Int>>(bits));
}

template <typename Int>
void check_value(Int value) {
    constexpr int kind = bitmora_fuzz::kind_of<Int>();
    const std::string text = bitmora::write_binary_text(value);
    BITMORA_FUZZ_REQUIRE(text.size() == 8 * sizeof(Int), kind);
    BITMORA_FUZZ_REQUIRE(text.find_first_not_of("01") == std::string::npos, kind);
    // The leading bit of the pattern is the sign.
    BITMORA_FUZZ_REQUIRE((text.front() == '1') == (value < 0), kind);
    BITMORA_FUZZ_REQUIRE(read_bits<Int>(text) == value, kind);
    BITMORA_FUZZ_REQUIRE(expected_bits<Int>(text) == value, kind);

    // The pattern shown across the kind's fields joins back unchanged.
    const std::vector<std::string> pieces = bitmora::split_bit_text(kind, text);
    const bitmora::KindLayout& layout = *bitmora::kind_layout(kind);
    BITMORA_FUZZ_REQUIRE(pieces.size() == static_cast<std::size_t>(layout.field_count()), kind);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        BITMORA_FUZZ_REQUIRE(pieces[i].size() == static_cast<std::size_t>(layout.begin()[i].width), kind);
    }
    BITMORA_FUZZ_REQUIRE(bitmora::join_bit_fields(kind, pieces) == text, kind);

    // The complement of the pattern is the pattern of ~value.
    std::string flipped(text.size(), '?');
    bitmora::flip_bits(static_cast<int>(text.size()), text.data(), flipped.data());
    BITMORA_FUZZ_REQUIRE(read_bits<Int>(flipped) == static_cast<Int>(~value), kind);
}

template <typename Int>
void check_text(std::string_view bit_text) {
    constexpr int kind = bitmora_fuzz::kind_of<Int>();
    const Int value = read_bits<Int>(bit_text);
    BITMORA_FUZZ_REQUIRE(value == expected_bits<Int>(bit_text), kind);
    // Whatever the blanks, the value's own pattern reads as the same value.
    BITMORA_FUZZ_REQUIRE(read_bits<Int>(bitmora::write_binary_text(value)) == value, kind);

    // Cutting the text into the kind's fields and joining them again keeps
    // the kind's characters, blank-padded when the text was short.
    const std::vector<std::string> pieces = bitmora::split_bit_text(kind, bit_text);
    const std::string joined = bitmora::join_bit_fields(kind, pieces);
    BITMORA_FUZZ_REQUIRE(joined == bitmora::assign_text(bit_text, 8 * kind), kind);
    BITMORA_FUZZ_REQUIRE(read_bits<Int>(joined) == value, kind);
}

void check_guards(std::string_view bytes) {
    // check_bits makes any text safe to read, changing only what was no bit.
    std::string guarded(bytes);
    const bool changed = bitmora::check_bits(static_cast<int>(guarded.size()), guarded.data());
    bool any_foreign = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool is_bit = c == '0' || c == '1' || c == ' ';
        any_foreign = any_foreign || !is_bit;
        BITMORA_FUZZ_REQUIRE(guarded[i] == (is_bit ? c : '1'), 0);
    }
    BITMORA_FUZZ_REQUIRE(changed == any_foreign, 0);

    // flip_bits twice restores the bits and turns anything else into blanks,
    // also when source and target are one buffer.
    std::string twice(guarded);
    bitmora::flip_bits(static_cast<int>(twice.size()), twice.data(), twice.data());
    bitmora::flip_bits(static_cast<int>(twice.size()), twice.data(), twice.data());
    BITMORA_FUZZ_REQUIRE(twice == guarded, 0);

    bitmora_fuzz::for_each_kind([&](auto kind_value) {
        using Int = decltype(kind_value);
        check_text<Int>(guarded);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::int64_t wide = bitmora_fuzz::value_from_bytes(data, size);
    const std::string bit_text = as_bit_text(bytes);
    bitmora_fuzz::for_each_kind([&](auto kind_value) {
        using Int = decltype(kind_value);
        check_value<Int>(static_cast<Int>(wide));
        check_text<Int>(bit_text);
        check_report<Int>(bytes);
    });
    check_guards(bytes);
    return 0;
}
