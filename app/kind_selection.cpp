// Choosing the integer kind: its label, range, enabled fields and zeroed bits.
#include "app/field_controls.h"
#include "app/handlers.h"
#include "app/program_state.h"

namespace bitmora {

namespace {

// The kind-8 range is abbreviated to fit its box: the largest value loses
// its middle digits to three grave accents.
constexpr KindTexts KIND_TEXTS[] = {
    {1, IDC_KIND_1, "Integer(1)", 4, "-128 ... +127"},
    {2, IDC_KIND_2, "Integer(2)", 6, "-32768 ... +32767"},
    {4, IDC_KIND_4, "Integer(4)", 11, "-2147483648 ... +2147483647"},
    {8, IDC_KIND_8, "Integer(8)", 21, "-9223372036854775808 ... +922```807"},
};

// The checked one of the first three kind buttons, in their order; kind 8
// when none of them is checked.
IntegerKind kind_from_radios(DialogRecord& dialog) {
    for (const KindTexts& texts : KIND_TEXTS) {
        if (texts.kind == 8) break;
        std::int32_t checked = FALSE_VALUE;
        get_flag(dialog, texts.radio, checked);
        if (checked & 1) return texts.kind;
    }
    return 8;
}

}  // namespace

const KindTexts& texts_of_kind(IntegerKind kind) {
    for (const KindTexts& texts : KIND_TEXTS)
        if (texts.kind == kind) return texts;
    return KIND_TEXTS[0];
}

IntegerKind kind_of_radio(std::int32_t id) {
    for (const KindTexts& texts : KIND_TEXTS)
        if (texts.radio == id) return texts.kind;
    return 0;
}

void enable_fields_of_kind(DialogRecord& dialog, IntegerKind kind) {
    // FIELD_7_0 belongs to every kind and is never disabled.
    for (const BitFieldLayout& field : BIT_FIELDS)
        if (field.field != BitField::FIELD_7_0)
            set_flag(dialog, control_of(field.field), field_of_kind(field.field, kind), INDEX_ENABLE);
}

void select_kind(DialogRecord& dialog, IntegerKind kind) {
    if (!is_integer_kind(kind)) return;
    const KindTexts* texts = &texts_of_kind(kind);
    set_text(dialog, IDC_KIND_LABEL, texts->label);
    // The label comes from the button that was clicked, the kind from the
    // buttons' checked states; they agree, since the clicked button is
    // checked before its event arrives.
    current_kind = kind_from_radios(dialog);
    enable_fields_of_kind(dialog, current_kind);
    for (int i = BIT_FIELD_COUNT; i-- > 0;) {
        const BitFieldLayout& field = BIT_FIELDS[i];
        set_text(dialog, control_of(field.field),
                 fill_of_width(field_of_kind(field.field, kind) ? ZEROS_16 : BLANKS_16, field.width));
    }
    set_int(dialog, IDC_VALUE, texts->value_length, INDEX_TEXT_LENGTH);
    set_text(dialog, IDC_VALUE, "0");
    set_text(dialog, IDC_RANGE, texts->range);
}

}  // namespace bitmora
