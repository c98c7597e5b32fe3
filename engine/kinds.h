// Integer kinds and the four bit fields that show their patterns. The one
// table here says, for every kind, which fields it has and its constants;
// everything else asks it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bitmora {

using IntegerKind = std::int32_t;  // 1, 2, 4 or 8 bytes

// The bit fields of the dialog, most significant first.
enum class BitField { FIELD_63_32, FIELD_31_16, FIELD_15_8, FIELD_7_0 };

struct BitFieldLayout {
    BitField field;
    int high_bit;
    int low_bit;
    int width;  // characters, one per bit
};

inline constexpr BitFieldLayout BIT_FIELDS[] = {
    {BitField::FIELD_63_32, 63, 32, 32},
    {BitField::FIELD_31_16, 31, 16, 16},
    {BitField::FIELD_15_8, 15, 8, 8},
    {BitField::FIELD_7_0, 7, 0, 8},
};
inline constexpr int BIT_FIELD_COUNT = 4;

constexpr const BitFieldLayout& layout_of(BitField field) { return BIT_FIELDS[static_cast<int>(field)]; }

struct KindLayout {
    IntegerKind kind;
    int bits;                 // 8 x kind
    int decimal_field_width;  // characters of the value text that are read
    int first_field;          // index into BIT_FIELDS: the kind has that field and all after it

    constexpr const BitFieldLayout* begin() const { return BIT_FIELDS + first_field; }
    constexpr const BitFieldLayout* end() const { return BIT_FIELDS + BIT_FIELD_COUNT; }
    constexpr int field_count() const { return BIT_FIELD_COUNT - first_field; }
};

// Every field a kind has covers bits below 8 x kind; the decimal field is
// long enough for the longest text of the kind's range, and no longer.
inline constexpr KindLayout KINDS[] = {
    {1, 8, 7, 3},
    {2, 16, 7, 2},
    {4, 32, 12, 1},
    {8, 64, 23, 0},
};

// The kind's layout; null for a value that is no kind.
constexpr const KindLayout* kind_layout(IntegerKind kind) {
    for (const KindLayout& layout : KINDS)
        if (layout.kind == kind) return &layout;
    return nullptr;
}

constexpr bool is_integer_kind(IntegerKind kind) { return kind_layout(kind) != nullptr; }
constexpr int bits_of_kind(IntegerKind kind) { return 8 * kind; }
// A field belongs to, and is enabled for, the kinds whose bits it covers.
constexpr bool field_of_kind(BitField field, IntegerKind kind) {
    return is_integer_kind(kind) && layout_of(field).high_bit < bits_of_kind(kind);
}

// Calls f with a zero of the kind's integer type (int8_t for kind 1, ...,
// int64_t for kind 8); nothing for a value that is no kind.
template <typename F>
void with_kind_type(IntegerKind kind, F&& f) {
    switch (kind) {
        case 1: f(std::int8_t{}); break;
        case 2: f(std::int16_t{}); break;
        case 4: f(std::int32_t{}); break;
        case 8: f(std::int64_t{}); break;
        default: break;
    }
}

inline constexpr std::string_view ZEROS_16 = "0000000000000000";
inline constexpr std::string_view ONES_16 = "1111111111111111";
inline constexpr std::string_view BLANKS_16 = "                ";

// Cuts a bit text of the kind into one text per field of the kind, most
// significant first; a short text gives blank pieces.
std::vector<std::string> split_bit_text(IntegerKind kind, std::string_view bit_text);
// Joins field texts (one per field of the kind, most significant first),
// each padded or cut to its width; a missing one joins as blanks.
std::string join_bit_fields(IntegerKind kind, const std::vector<std::string>& field_texts);

// A fill pattern stretched to a field: the first 8 characters, all 16, or the
// pattern joined to itself.
std::string fill_of_width(std::string_view pattern16, int width);

}  // namespace bitmora
