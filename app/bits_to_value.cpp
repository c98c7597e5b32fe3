// Editing bits, or entering a bit field: the decimal value of the kind's bits
// in the value field.
#include <string>
#include <vector>

#include "app/field_controls.h"
#include "app/handlers.h"
#include "app/program_state.h"
#include "engine/conversions.h"

namespace bitmora {

namespace {

// The value's text as the value field shows it. decimal_width can exceed the
// digits by one: kinds 1, 2 and 4 show that as a leading blank, kind 8 moves
// it to the end, where it is not shown.
template <typename Int>
std::string value_to_decimal(Int value) {
    std::string text = write_decimal_text(value, decimal_width(value));
    if (sizeof(Int) == 8) text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace

std::vector<std::string> read_bit_fields(DialogRecord& dialog, const KindLayout& kind) {
    // Read least significant first, kept most significant first.
    std::vector<std::string> texts(static_cast<std::size_t>(kind.field_count()));
    for (int i = kind.field_count(); i-- > 0;) {
        const BitFieldLayout& field = kind.begin()[i];
        get_text(dialog, control_of(field.field), texts[static_cast<std::size_t>(i)], field.width, INDEX_STATE);
    }
    return texts;
}

void bits_to_value(DialogRecord& dialog) {
    const KindLayout* kind = kind_layout(current_kind);
    if (!kind) return;
    const std::string bit_text = join_bit_fields(current_kind, read_bit_fields(dialog, *kind));
    std::string shown;
    with_kind_value(current_kind, [&](auto& value) {
        if (read_binary_text(bit_text, value) != 0) stop_on_input_conversion_error();
        shown = value_to_decimal(value);
    });
    set_text(dialog, IDC_VALUE, shown);
}

void bits_focus_handler(DialogRecord& dialog, const std::int32_t&, const std::int32_t&) { bits_to_value(dialog); }

void stop_on_input_conversion_error() {
    // The report of Bitmora's run-time error format; ordinary use never gets
    // here, since typed bits are checked before they are read.
    message_box("Bitmora run-time error report\n\n"
                "severe (64): input conversion error, unit -5, file Internal Formatted Read",
                "Bitmora", BoxIcon::error, BoxMode::task_modal);
    exit_process(INPUT_CONVERSION_ERROR);
}

}  // namespace bitmora
