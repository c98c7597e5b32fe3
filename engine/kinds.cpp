// The integer kinds, their working variables and the bit-field layout.
#include "engine/kinds.h"

#include "engine/fixed_text.h"

#include <cstddef>

namespace bitmora {

IntegerKind current_kind = 1;
std::int8_t kind1_value = 0;
std::int16_t kind2_value = 0;
std::int32_t kind4_value = 0;
std::int64_t kind8_value = 0;

const std::string_view ZEROS_16 = "0000000000000000";
const std::string_view ONES_16 = "1111111111111111";
const std::string_view BLANKS_16 = "                ";

bool is_integer_kind(IntegerKind kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 8;
}

std::vector<BitField> fields_of_kind(IntegerKind kind) {
    switch (kind) {
    case 1:
        return {FIELD_7_0};
    case 2:
        return {FIELD_15_8, FIELD_7_0};
    case 4:
        return {FIELD_31_16, FIELD_15_8, FIELD_7_0};
    case 8:
        return {FIELD_63_32, FIELD_31_16, FIELD_15_8, FIELD_7_0};
    default:
        return {};
    }
}

std::vector<std::string> split_bit_text(IntegerKind kind, std::string_view bit_text) {
    // Taken as exactly 8 x kind characters, so a short text gives blank
    // pieces rather than reading past its end.
    const std::string whole = assign_text(bit_text, is_integer_kind(kind) ? bits_of_kind(kind) : 0);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (const BitField& field : fields_of_kind(kind)) {
        pieces.push_back(whole.substr(start, static_cast<std::size_t>(field.width)));
        start += static_cast<std::size_t>(field.width);
    }
    return pieces;
}

std::string join_bit_fields(IntegerKind kind, const std::vector<std::string>& field_texts) {
    std::string bit_text;
    std::size_t index = 0;
    for (const BitField& field : fields_of_kind(kind)) {
        // A field the caller did not supply joins as blanks.
        const std::string_view text =
            index < field_texts.size() ? std::string_view(field_texts[index]) : std::string_view();
        bit_text += assign_text(text, field.width);
        ++index;
    }
    return bit_text;
}

std::string fill_of_width(std::string_view pattern16, int width) {
    // 8 characters take the start of the pattern, 16 the whole of it and
    // 32 the pattern joined to itself.
    std::string result;
    if (width <= 0 || pattern16.empty()) {
        return result;
    }
    while (result.size() < static_cast<std::size_t>(width)) {
        result.append(pattern16);
    }
    result.resize(static_cast<std::size_t>(width));
    return result;
}

}  // namespace bitmora
