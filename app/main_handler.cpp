#include <string>

#include "app/bitmora_app.h"
#include "app/languages.h"
#include "engine/conversions.h"
#include "engine/fixed_text.h"
#include "engine/kinds.h"
#include "engine/operations.h"
#include "resources/resource_ids.h"

namespace bitmora {

namespace {

struct KindTexts {
    std::int32_t kind;
    const char* label;
    std::int32_t value_length;
    const char* range;
    int range_length;
};

// The kind-8 range is abbreviated to fit its box: the largest value loses
// its middle digits to three grave accents.
constexpr KindTexts KIND_TEXTS[] = {
    {1, "Integer(1)", 4, "-128 ... +127", 26},
    {2, "Integer(2)", 6, "-32768 ... +32767", 26},
    {4, "Integer(4)", 11, "-2147483648 ... +2147483647", 27},
    {8, "Integer(8)", 21, "-9223372036854775808 ... +922```807", 35},
};

const KindTexts* texts_of_kind(std::int32_t kind) {
    for (const KindTexts& texts : KIND_TEXTS)
        if (texts.kind == kind) return &texts;
    return nullptr;
}

bool is_bit_field(std::int32_t id) {
    return id == FIELD_7_0.control || id == FIELD_15_8.control || id == FIELD_31_16.control ||
           id == FIELD_63_32.control;
}

}  // namespace

void main_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t&) {
    switch (id) {
        case IDC_VALUE:
            get_text(dialog, IDC_VALUE, value_text, VALUE_TEXT_LENGTH);
            decimal_to_bits(dialog);
            return;
        case IDC_ZEROS: fill_fields(dialog, ZEROS_16); return;
        case IDC_ONES: fill_fields(dialog, ONES_16); return;
        case IDC_KIND_1: select_kind(dialog, 1); return;
        case IDC_KIND_2: select_kind(dialog, 2); return;
        case IDC_KIND_4: select_kind(dialog, 4); return;
        case IDC_KIND_8: select_kind(dialog, 8); return;
        case IDC_UK:
            english_selected = true;
            apply_language(dialog);
            return;
        case IDC_RO:
            english_selected = false;
            apply_language(dialog);
            return;
        default: break;
    }
    if (is_bit_field(id)) {
        bit_field_changed(dialog, id);
        bits_to_value(dialog);
        value_to_decimal(dialog);
    }
}

void kind_from_radios(DialogRecord& dialog) {
    static constexpr std::int32_t radios[][2] = {{IDC_KIND_1, 1}, {IDC_KIND_2, 2}, {IDC_KIND_4, 4}};
    for (const auto& radio : radios) {
        std::int32_t checked = FALSE_VALUE;
        get_flag(dialog, radio[0], checked);
        if (checked & 1) {
            current_kind = radio[1];
            return;
        }
    }
    current_kind = 8;
}

void refresh_kind(DialogRecord& dialog) {
    kind_from_radios(dialog);
    set_flag(dialog, FIELD_15_8.control, current_kind >= 2, INDEX_ENABLE);
    set_flag(dialog, FIELD_31_16.control, current_kind >= 4, INDEX_ENABLE);
    set_flag(dialog, FIELD_63_32.control, current_kind == 8, INDEX_ENABLE);
}

void select_kind(DialogRecord& dialog, std::int32_t kind) {
    const KindTexts* texts = texts_of_kind(kind);
    if (!texts) return;
    set_text(dialog, IDC_KIND_LABEL, texts->label);
    refresh_kind(dialog);
    for (const BitField& field : {FIELD_7_0, FIELD_15_8, FIELD_31_16, FIELD_63_32}) {
        bool of_kind = field.high_bit < 8 * kind;
        set_text(dialog, field.control, fill_of_width(of_kind ? ZEROS_16 : BLANKS_16, field.width));
    }
    set_int(dialog, IDC_VALUE, texts->value_length, INDEX_TEXT_LENGTH);
    set_text(dialog, IDC_VALUE, "0");
    set_text(dialog, IDC_RANGE, assign_text(texts->range, texts->range_length));
}

}  // namespace bitmora
