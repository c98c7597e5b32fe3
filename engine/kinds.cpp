#include "engine/kinds.h"

#include <cstddef>

#include "engine/fixed_text.h"

namespace bitmora {

static_assert(kind_layout(8)->field_count() == 4 && kind_layout(1)->begin()->field == BitField::FIELD_7_0,
              "kind 8 has every field, kind 1 only the low one");

std::vector<std::string> split_bit_text(IntegerKind kind, std::string_view bit_text) {
    std::vector<std::string> pieces;
    const KindLayout* layout = kind_layout(kind);
    if (!layout) return pieces;
    // Taken as exactly 8 x kind characters, so a short text gives blank
    // pieces rather than reading past its end.
    const std::string whole = assign_text(bit_text, layout->bits);
    std::size_t start = 0;
    for (const BitFieldLayout& field : *layout) {
        pieces.push_back(whole.substr(start, static_cast<std::size_t>(field.width)));
        start += static_cast<std::size_t>(field.width);
    }
    return pieces;
}

std::string join_bit_fields(IntegerKind kind, const std::vector<std::string>& field_texts) {
    std::string bit_text;
    const KindLayout* layout = kind_layout(kind);
    if (!layout) return bit_text;
    std::size_t index = 0;
    for (const BitFieldLayout& field : *layout) {
        const std::string_view text = index < field_texts.size() ? std::string_view(field_texts[index]) : "";
        bit_text += assign_text(text, field.width);
        ++index;
    }
    return bit_text;
}

std::string fill_of_width(std::string_view pattern16, int width) {
    std::string result;
    if (width <= 0 || pattern16.empty()) return result;
    result.reserve(static_cast<std::size_t>(width));
    while (result.size() < static_cast<std::size_t>(width)) result.append(pattern16);
    result.resize(static_cast<std::size_t>(width));
    return result;
}

}  // namespace bitmora
