// Typed bits checked on the spot: a character that is no bit becomes '1', a
// character beyond the field's width goes, and each correction is announced.
#include <string>

#include "app/handlers.h"
#include "engine/conversions.h"

namespace bitmora {

namespace {

constexpr const char* INVALID_BIT = "Invalid input for bit !\n(It is being replaced by \"1\")";
constexpr const char* EXCESS_BIT = "1 Bit in Excess !\n(The last bit is being removed)";

}  // namespace

void bit_field_changed(DialogRecord& dialog, const BitFieldLayout& field, std::int32_t control) {
    const int width = field.width;
    std::int32_t length = 0;
    get_int(dialog, control, length, INDEX_TEXT_LENGTH);
    std::string buffer;

    get_text(dialog, control, buffer, 2 * width, INDEX_STATE);
    if (check_bits(width, &buffer[0])) {
        // The corrected text is on screen before the box opens.
        set_text(dialog, control, std::string_view(buffer).substr(0, width), INDEX_STATE);
        flush_dialog(dialog, FALSE_VALUE);
        message_box(INVALID_BIT, "Error", BoxIcon::warning);
    }

    if (length <= width) return;
    auto cut_to_width = [&] {
        get_text(dialog, control, buffer, 2 * width, INDEX_STATE);
        set_text(dialog, control, std::string_view(buffer).substr(0, width), INDEX_STATE);
    };
    if (width == 8) {
        // The cut text is on screen before the box opens.
        cut_to_width();
        flush_dialog(dialog, FALSE_VALUE);
        message_box(EXCESS_BIT, "Error", BoxIcon::error);
    } else {
        // The box opens while the window still shows the long text.
        message_box(EXCESS_BIT, "Error", BoxIcon::error);
        cut_to_width();
    }
}

}  // namespace bitmora
