// Typing a decimal value: its bit pattern in the bit fields of the kind.
#include <string>
#include <vector>

#include "app/field_controls.h"
#include "app/handlers.h"
#include "app/program_state.h"
#include "engine/conversions.h"

namespace bitmora {

void decimal_to_bits(DialogRecord& dialog, std::string_view value_text) {
    const KindLayout* kind = kind_layout(current_kind);
    if (!kind) return;
    std::int32_t status = 0;
    char bit_text[64];
    with_kind_value(current_kind, [&](auto& value) {
        status = read_decimal_field(value_text, value);
        if (status == 0) write_binary_text(value, bit_text);
    });
    if (status == INPUT_CONVERSION_ERROR) {
        // The text stays as typed, and so do the bits.
        message_box("Invalid Value", "Error", BoxIcon::warning);
        return;
    }
    int start = 0;
    for (const BitFieldLayout& field : *kind) {
        set_text(dialog, control_of(field.field), std::string_view(bit_text + start, field.width));
        start += field.width;
    }
}

}  // namespace bitmora
