// Integer kinds, their value variables and the four bit fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bitmora {

using IntegerKind = std::int32_t;  // 1, 2, 4 or 8 bytes

bool is_integer_kind(IntegerKind kind);
inline int bits_of_kind(IntegerKind kind) { return 8 * kind; }

// The selected kind and one working variable per kind, each of its own width.
extern IntegerKind current_kind;
extern std::int8_t kind1_value;
extern std::int16_t kind2_value;
extern std::int32_t kind4_value;
extern std::int64_t kind8_value;

struct BitField {
    int control;  // the edit control that shows it
    int width;    // characters, one per bit
    int high_bit;
};

inline constexpr BitField FIELD_63_32{1014, 32, 63};
inline constexpr BitField FIELD_31_16{1013, 16, 31};
inline constexpr BitField FIELD_15_8{1010, 8, 15};
inline constexpr BitField FIELD_7_0{1012, 8, 7};

// The kind's fields, most significant first; empty for a value that is no kind.
std::vector<BitField> fields_of_kind(IntegerKind kind);
// Cuts a bit text of the kind into one text per field of fields_of_kind.
std::vector<std::string> split_bit_text(IntegerKind kind, std::string_view bit_text);
// Joins field texts (in fields_of_kind order), each padded or cut to its width.
std::string join_bit_fields(IntegerKind kind, const std::vector<std::string>& field_texts);

extern const std::string_view ZEROS_16;
extern const std::string_view ONES_16;
extern const std::string_view BLANKS_16;

// A fill pattern stretched to a field: the first 8 characters, all 16, or the
// pattern joined to itself.
std::string fill_of_width(std::string_view pattern16, int width);

}  // namespace bitmora
