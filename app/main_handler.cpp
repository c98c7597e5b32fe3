// Every event of the value field, the fill buttons, the bit fields, the kind
// buttons and the language buttons, routed to the operation that does the work.
#include <string>

#include "app/announcement.h"
#include "app/field_controls.h"
#include "app/handlers.h"
#include "app/languages.h"
#include "app/program_state.h"
#include "engine/conversions.h"

namespace bitmora {

namespace {

void route_event(DialogRecord& dialog, std::int32_t id) {
    switch (id) {
        case IDC_VALUE: {
            std::string value_text;
            get_text(dialog, IDC_VALUE, value_text, VALUE_TEXT_LENGTH);
            decimal_to_bits(dialog, value_text);
            return;
        }
        case IDC_ZEROS: fill_fields(dialog, ZEROS_16); return;
        case IDC_ONES: fill_fields(dialog, ONES_16); return;
        case IDC_KIND_1:
        case IDC_KIND_2:
        case IDC_KIND_4:
        case IDC_KIND_8: select_kind(dialog, kind_of_radio(id)); return;
        case IDC_UK:
        case IDC_RO:
            english_selected = id == IDC_UK;
            apply_language(dialog);
            return;
        default: break;
    }
    if (const BitFieldLayout* field = field_of_control(id)) {
        bit_field_changed(dialog, *field, id);
        bits_to_value(dialog);
    }
}

}  // namespace

void main_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t&) {
    route_event(dialog, id);
    announce_change(dialog, id);
}

}  // namespace bitmora
