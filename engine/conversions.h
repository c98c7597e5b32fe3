// Conversions between decimal texts, bit texts and integers of a kind.
// The kind is the width of the integer type: int8_t is kind 1, int16_t kind 2,
// int32_t kind 4, int64_t kind 8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bitmora {

constexpr std::int32_t INPUT_CONVERSION_ERROR = 64;
constexpr int VALUE_TEXT_LENGTH = 25;

// Reads the decimal input field at the start of `text` (7, 7, 12 or 23
// characters). Returns 0 and sets `value`, or INPUT_CONVERSION_ERROR.
template <typename Int>
std::int32_t read_decimal_field(std::string_view text, Int& value);

// The value's two's-complement pattern, 8 x kind characters '0'/'1' written
// to `out`, most significant bit first.
template <typename Int>
void write_binary_text(Int value, char* out);
template <typename Int>
std::string write_binary_text(Int value) {
    std::string text(8 * sizeof(Int), '0');
    write_binary_text(value, &text[0]);
    return text;
}

// Reads a bit text of 8 x kind characters; blanks are dropped and the digits
// read right-aligned. Returns 0 and sets `value`, or INPUT_CONVERSION_ERROR
// for a character other than '0', '1' or blank (`value` untouched).
template <typename Int>
std::int32_t read_binary_text(std::string_view text, Int& value);

// The value right-aligned in exactly `width` characters written to `out`, or
// `width` asterisks when it does not fit; nothing for a width below 1.
template <typename Int>
void write_decimal_text(Int value, int width, char* out);
template <typename Int>
std::string write_decimal_text(Int value, int width) {
    std::string text(width > 0 ? static_cast<std::size_t>(width) : 0, ' ');
    write_decimal_text(value, width, &text[0]);
    return text;
}

// The width value_to_decimal gives the value's text: the digit count from a
// single-precision base-10 logarithm, plus one for a minus sign.
template <typename Int>
std::int32_t decimal_width(Int value);

// Replaces every character of the first n that is not '0', '1' or blank by
// '1'; true when one was replaced.
bool check_bits(int n, char* text);
// target[0..n) := the complement of source[0..n); other characters give blanks.
void flip_bits(int n, const char* source, char* target);

// The single-precision base-10 logarithm behind decimal_width.
float log10_single(float x);

}  // namespace bitmora
