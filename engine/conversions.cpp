// Conversions between the texts the dialog shows and integers of a kind.
//
// The formats are Bitmora's own and deliberately not those of a general
// purpose number parser: the decimal field has a fixed width per kind that
// counts leading blanks, blanks anywhere are dropped, and a comma ends a
// field. Everything here is plain loops over characters, so the Windows
// program pulls in no stream or locale machinery.
#include "engine/conversions.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/kinds.h"

namespace bitmora {

namespace {

// Characters of the value text that read_decimal_field looks at.
template <typename Int>
constexpr std::size_t decimal_field_width() {
    static_assert(kind_layout(sizeof(Int)) != nullptr, "a kind is 1, 2, 4 or 8 bytes");
    return static_cast<std::size_t>(kind_layout(sizeof(Int))->decimal_field_width);
}

template <typename Int>
constexpr int bit_count() {
    return static_cast<int>(8 * sizeof(Int));
}

// |value| without overflow, also for the most negative value of the kind.
template <typename Int>
std::uint64_t magnitude_of(Int value) {
    const std::uint64_t bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    return value < 0 ? 0 - bits : bits;
}

}  // namespace

template <typename Int>
std::int32_t read_decimal_field(std::string_view text, Int& value) {
    const std::string_view field = text.substr(0, decimal_field_width<Int>());

    bool negative = false;
    bool sign_allowed = true;  // only before the first digit or sign
    std::uint64_t magnitude = 0;
    for (const char c : field) {
        if (c == ' ') continue;  // blanks count for the width but are otherwise dropped
        if (c == ',') break;     // a comma ends the field
        const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
        if (digit <= 9) {
            sign_allowed = false;
            // Only the 23 characters of kind 8 can carry a magnitude past 64 bits.
            if constexpr (sizeof(Int) == 8) {
                if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
                    __builtin_add_overflow(magnitude, digit, &magnitude))
                    return INPUT_CONVERSION_ERROR;
            } else {
                magnitude = magnitude * 10 + digit;
            }
            continue;
        }
        if (!sign_allowed || (c != '+' && c != '-')) return INPUT_CONVERSION_ERROR;
        negative = c == '-';
        sign_allowed = false;
    }

    // The range check is exact at both ends: the most negative value is one
    // further from zero than the largest.
    const std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (magnitude > largest + (negative ? 1 : 0)) return INPUT_CONVERSION_ERROR;
    using UInt = std::make_unsigned_t<Int>;
    const UInt bits = static_cast<UInt>(negative ? 0 - magnitude : magnitude);
    value = static_cast<Int>(bits);
    return 0;
}

template <typename Int>
void write_binary_text(Int value, char* out) {
    using UInt = std::make_unsigned_t<Int>;
    const UInt bits = static_cast<UInt>(value);
    for (int i = 0; i < bit_count<Int>(); ++i)
        out[i] = static_cast<char>('0' + ((bits >> (bit_count<Int>() - 1 - i)) & 1u));
}

template <typename Int>
std::int32_t read_binary_text(std::string_view text, Int& value) {
    const std::string_view field = text.substr(0, static_cast<std::size_t>(bit_count<Int>()));
    // Blanks are dropped and the digits that remain are read as one number,
    // right-aligned; the field has room for at most 8 x kind digits, and a
    // comma ends it.
    std::uint64_t bits = 0;
    for (const char c : field) {
        if (c == ' ') continue;
        if (c == ',') break;
        const unsigned bit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
        if (bit > 1) return INPUT_CONVERSION_ERROR;
        bits = (bits << 1) | bit;
    }
    using UInt = std::make_unsigned_t<Int>;
    value = static_cast<Int>(static_cast<UInt>(bits));
    return 0;
}

template <typename Int>
void write_decimal_text(Int value, int width, char* out) {
    if (width <= 0) return;
    // Two digits at a time from the right end of the field, then the sign;
    // what does not fit turns the whole field into asterisks.
    static constexpr char PAIRS[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::uint64_t magnitude = magnitude_of(value);
    int at = width;
    bool fits = true;
    while (magnitude >= 100 && at >= 2) {
        const std::size_t pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        out[--at] = PAIRS[pair + 1];
        out[--at] = PAIRS[pair];
    }
    if (magnitude >= 100) {
        fits = false;
    } else if (magnitude >= 10) {
        if (at >= 2) {
            out[--at] = PAIRS[magnitude * 2 + 1];
            out[--at] = PAIRS[magnitude * 2];
        } else {
            fits = false;
        }
    } else if (at >= 1) {
        out[--at] = static_cast<char>('0' + magnitude);
    } else {
        fits = false;
    }
    if (fits && value < 0) {
        if (at >= 1) out[--at] = '-';
        else fits = false;
    }
    if (!fits) {
        std::memset(out, '*', static_cast<std::size_t>(width));
        return;
    }
    std::memset(out, ' ', static_cast<std::size_t>(at));
}

float log10_single(float x) {
    // The double logarithm rounded once to single precision; both C runtimes
    // the program is built for give the same, correctly rounded, results
    // over the magnitudes decimal_width passes in.
    const double wide = std::log10(static_cast<double>(x));
    return static_cast<float>(wide);
}

template <typename Int>
std::int32_t decimal_width(Int value) {
    if (value == 0) {
        return 1;
    }
    // The most negative 4- and 8-byte values have no magnitude of their own
    // width; their lengths are fixed.
    if (sizeof(Int) == 4 && static_cast<std::int64_t>(value) == std::numeric_limits<std::int32_t>::min()) {
        return 11;
    }
    if (sizeof(Int) == 8 && static_cast<std::int64_t>(value) == std::numeric_limits<std::int64_t>::min()) {
        return 20;
    }
    // Each step rounds to single precision on its own: the magnitude, the
    // logarithm and the sum. The volatile stores keep a compiler from
    // carrying excess precision or fusing the steps, since the widths just
    // below a power of ten depend on every one of these roundings.
    const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    volatile float single_magnitude = static_cast<float>(magnitude);
    volatile float logarithm = log10_single(single_magnitude);
    volatile float digits = logarithm + 1.0f;
    std::int32_t width = static_cast<std::int32_t>(digits);  // truncates toward zero
    if (value < 0) {
        ++width;
    }
    return width;
}

template std::int32_t read_decimal_field<std::int8_t>(std::string_view, std::int8_t&);
template std::int32_t read_decimal_field<std::int16_t>(std::string_view, std::int16_t&);
template std::int32_t read_decimal_field<std::int32_t>(std::string_view, std::int32_t&);
template std::int32_t read_decimal_field<std::int64_t>(std::string_view, std::int64_t&);

template void write_binary_text<std::int8_t>(std::int8_t, char*);
template void write_binary_text<std::int16_t>(std::int16_t, char*);
template void write_binary_text<std::int32_t>(std::int32_t, char*);
template void write_binary_text<std::int64_t>(std::int64_t, char*);

template std::int32_t read_binary_text<std::int8_t>(std::string_view, std::int8_t&);
template std::int32_t read_binary_text<std::int16_t>(std::string_view, std::int16_t&);
template std::int32_t read_binary_text<std::int32_t>(std::string_view, std::int32_t&);
template std::int32_t read_binary_text<std::int64_t>(std::string_view, std::int64_t&);

template void write_decimal_text<std::int8_t>(std::int8_t, int, char*);
template void write_decimal_text<std::int16_t>(std::int16_t, int, char*);
template void write_decimal_text<std::int32_t>(std::int32_t, int, char*);
template void write_decimal_text<std::int64_t>(std::int64_t, int, char*);

template std::int32_t decimal_width<std::int8_t>(std::int8_t);
template std::int32_t decimal_width<std::int16_t>(std::int16_t);
template std::int32_t decimal_width<std::int32_t>(std::int32_t);
template std::int32_t decimal_width<std::int64_t>(std::int64_t);

bool check_bits(int n, char* text) {
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '0' && c != '1' && c != ' ') {
            text[i] = '1';
            changed = true;
        }
    }
    return changed;
}

void flip_bits(int n, const char* source, char* target) {
    // One character at a time, so source and target may be the same buffer.
    for (int i = 0; i < n; ++i) {
        const char c = source[i];
        target[i] = c == '0' ? '1' : c == '1' ? '0' : ' ';
    }
}

}  // namespace bitmora
