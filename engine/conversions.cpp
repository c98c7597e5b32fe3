// Conversions between the texts the dialog shows and integers of a kind.
//
// The formats are Bitmora's own and deliberately not those of a general
// purpose number parser: the decimal field has a fixed width per kind that
// counts leading blanks, blanks anywhere are dropped, and a comma ends a
// field. Everything here is plain loops over characters, so the Windows
// program pulls in no stream or locale machinery.
#include "engine/conversions.h"

#include "dialog/window_system.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace bitmora {

namespace {

// Characters of value_text that read_decimal_field looks at: long enough for
// the longest text of the kind's range, and no longer.
template <typename Int>
constexpr std::size_t decimal_field_width() {
    static_assert(sizeof(Int) == 1 || sizeof(Int) == 2 || sizeof(Int) == 4 || sizeof(Int) == 8,
                  "a kind is 1, 2, 4 or 8 bytes");
    return sizeof(Int) == 8 ? 23 : sizeof(Int) == 4 ? 12 : 7;
}

template <typename Int>
constexpr int bit_count() {
    return static_cast<int>(8 * sizeof(Int));
}

// A field of a fixed-format text: its first `width` characters, ending early
// at the first comma.
std::string_view field_of(std::string_view text, std::size_t width) {
    std::string_view field = text.substr(0, width);
    const std::size_t comma = field.find(',');
    return comma == std::string_view::npos ? field : field.substr(0, comma);
}

// The digits of a magnitude, most significant first; "0" for zero.
std::string magnitude_digits(std::uint64_t magnitude) {
    char reversed[20];
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string digits;
    digits.reserve(count);
    while (count > 0) {
        digits.push_back(reversed[--count]);
    }
    return digits;
}

// |value| without overflow, also for the most negative value of the kind.
template <typename Int>
std::uint64_t magnitude_of(Int value) {
    const std::uint64_t bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    return value < 0 ? 0 - bits : bits;
}

// The value's decimal text: a minus for a negative value, then the digits.
template <typename Int>
std::string signed_digits(Int value) {
    std::string text = value < 0 ? "-" : "";
    text += magnitude_digits(magnitude_of(value));
    return text;
}

// The fatal stop of the internal formatted read: a character that is no bit
// reached the binary conversion. The engine never lets one through, so this
// only fires on a defect; it reports in the format of Bitmora's run-time
// error report and ends the process with the error number as its status.
constexpr int FATAL_ERROR_NUMBER = 64;
constexpr int INTERNAL_UNIT = -5;
constexpr const char* INTERNAL_FILE = "Internal Formatted Read";

[[noreturn]] void stop_on_input_conversion_error() {
    std::string text = "Bitmora run-time error report\n\n";
    text += "severe (" + signed_digits(FATAL_ERROR_NUMBER) + "): ";
    text += "input conversion error, unit " + signed_digits(INTERNAL_UNIT) + ", file " + INTERNAL_FILE;
    window_system().message_box(nullptr, text, "Bitmora",
                                MB_ICON_ERROR | MB_TASK_MODAL | MB_SET_FOREGROUND);
    window_system().exit_process(FATAL_ERROR_NUMBER);
    std::abort();  // not reached: exit_process does not return
}

}  // namespace

template <typename Int>
std::int32_t read_decimal_field(std::string_view text, Int& value) {
    const std::string_view field = field_of(text, decimal_field_width<Int>());

    bool negative = false;
    bool sign_allowed = true;  // only before the first digit or sign
    std::uint64_t magnitude = 0;
    for (const char c : field) {
        if (c == ' ') {
            continue;  // blanks count for the width but are otherwise dropped
        }
        if (sign_allowed && (c == '+' || c == '-')) {
            negative = c == '-';
            sign_allowed = false;
            continue;
        }
        if (c < '0' || c > '9') {
            return INPUT_CONVERSION_ERROR;
        }
        sign_allowed = false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return INPUT_CONVERSION_ERROR;
        }
        magnitude = magnitude * 10 + digit;
    }

    // The range check is exact at both ends: the most negative value is one
    // further from zero than the largest.
    const std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (magnitude > largest + (negative ? 1 : 0)) {
        return INPUT_CONVERSION_ERROR;
    }
    using UInt = std::make_unsigned_t<Int>;
    const UInt bits = static_cast<UInt>(negative ? 0 - magnitude : magnitude);
    value = static_cast<Int>(bits);
    return 0;
}

template <typename Int>
std::string write_binary_text(Int value) {
    using UInt = std::make_unsigned_t<Int>;
    const UInt bits = static_cast<UInt>(value);
    std::string text(static_cast<std::size_t>(bit_count<Int>()), '0');
    for (int i = 0; i < bit_count<Int>(); ++i) {
        if ((bits >> (bit_count<Int>() - 1 - i)) & 1u) {
            text[static_cast<std::size_t>(i)] = '1';
        }
    }
    return text;
}

template <typename Int>
Int read_binary_text(std::string_view text) {
    const std::string_view field = field_of(text, static_cast<std::size_t>(bit_count<Int>()));
    // Blanks are dropped and the digits that remain are read as one number,
    // right-aligned; the field has room for at most 8 x kind digits.
    std::uint64_t bits = 0;
    for (const char c : field) {
        if (c == ' ') {
            continue;
        }
        if (c != '0' && c != '1') {
            stop_on_input_conversion_error();
        }
        bits = (bits << 1) | static_cast<std::uint64_t>(c - '0');
    }
    using UInt = std::make_unsigned_t<Int>;
    return static_cast<Int>(static_cast<UInt>(bits));
}

template <typename Int>
std::string write_decimal_text(Int value, int width) {
    if (width <= 0) {
        return std::string();
    }
    const std::string number = signed_digits(value);
    const std::size_t size = static_cast<std::size_t>(width);
    if (number.size() > size) {
        return std::string(size, '*');
    }
    std::string text(size - number.size(), ' ');
    text += number;
    return text;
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

template std::string write_binary_text<std::int8_t>(std::int8_t);
template std::string write_binary_text<std::int16_t>(std::int16_t);
template std::string write_binary_text<std::int32_t>(std::int32_t);
template std::string write_binary_text<std::int64_t>(std::int64_t);

template std::int8_t read_binary_text<std::int8_t>(std::string_view);
template std::int16_t read_binary_text<std::int16_t>(std::string_view);
template std::int32_t read_binary_text<std::int32_t>(std::string_view);
template std::int64_t read_binary_text<std::int64_t>(std::string_view);

template std::string write_decimal_text<std::int8_t>(std::int8_t, int);
template std::string write_decimal_text<std::int16_t>(std::int16_t, int);
template std::string write_decimal_text<std::int32_t>(std::int32_t, int);
template std::string write_decimal_text<std::int64_t>(std::int64_t, int);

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
