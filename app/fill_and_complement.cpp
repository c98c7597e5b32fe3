// The buttons "0's", "1's" and "0 <--> 1": the bits of the kind filled or
// complemented.
#include <string>
#include <vector>

#include "app/announcement.h"
#include "app/field_controls.h"
#include "app/handlers.h"
#include "app/program_state.h"
#include "engine/conversions.h"

namespace bitmora {

void fill_fields(DialogRecord& dialog, std::string_view pattern16) {
    const KindLayout* kind = kind_layout(current_kind);
    if (!kind) return;
    // Least significant first, as the fields were always written.
    for (int i = kind->field_count(); i-- > 0;) {
        const BitFieldLayout& field = kind->begin()[i];
        set_text(dialog, control_of(field.field), fill_of_width(pattern16, field.width));
    }
    // The value field shows the value of the pattern: all ones is -1 in every kind.
    set_text(dialog, IDC_VALUE, pattern16 == ONES_16 ? "-1" : "0");
}

void complement_fields(DialogRecord& dialog) {
    const KindLayout* kind = kind_layout(current_kind);
    if (!kind) return;
    std::vector<std::string> texts = read_bit_fields(dialog, *kind);
    for (int i = kind->field_count(); i-- > 0;) {
        const BitFieldLayout& field = kind->begin()[i];
        std::string& text = texts[static_cast<std::size_t>(i)];
        flip_bits(field.width, text.data(), &text[0]);
        set_text(dialog, control_of(field.field), text, INDEX_STATE);
    }
}

void complement_handler(DialogRecord& dialog, const std::int32_t&, const std::int32_t& event) {
    if (event != EVENT_CLICKED) return;
    complement_fields(dialog);
    announce_change(dialog, IDC_COMPLEMENT);
}

}  // namespace bitmora
