#include "engine/operations.h"

#include <string>
#include <vector>

#include "engine/conversions.h"
#include "engine/fixed_text.h"
#include "engine/kinds.h"
#include "resources/resource_ids.h"

namespace bitmora {

std::string value_text(VALUE_TEXT_LENGTH, ' ');

namespace {

// Calls f with the value variable of the kind; nothing for a value that is no kind.
template <typename F>
void with_kind_value(IntegerKind kind, F&& f) {
    switch (kind) {
        case 1: f(kind1_value); break;
        case 2: f(kind2_value); break;
        case 4: f(kind4_value); break;
        case 8: f(kind8_value); break;
        default: break;
    }
}

void show_error_box(const char* text, unsigned icon) {
    window_system().message_box(nullptr, text, "Error", MB_OK_BUTTON | icon);
}

int field_width(std::int32_t control) {
    for (const BitField& field : {FIELD_63_32, FIELD_31_16, FIELD_15_8, FIELD_7_0})
        if (field.control == control) return field.width;
    return 0;
}

// The kind's fields read as they stand, least significant first, then
// joined most significant first.
std::string read_bit_fields(DialogRecord& dialog, IntegerKind kind) {
    std::vector<BitField> fields = fields_of_kind(kind);
    std::vector<std::string> texts(fields.size());
    for (std::size_t i = fields.size(); i-- > 0;)
        get_text(dialog, fields[i].control, texts[i], fields[i].width, INDEX_STATE);
    return join_bit_fields(kind, texts);
}

}  // namespace

void decimal_to_bits(DialogRecord& dialog) {
    if (!is_integer_kind(current_kind)) return;
    std::int32_t status = 0;
    std::string bit_text;
    with_kind_value(current_kind, [&](auto& value) {
        status = read_decimal_field(value_text, value);
        if (status != INPUT_CONVERSION_ERROR) bit_text = write_binary_text(value);
    });
    if (status == INPUT_CONVERSION_ERROR) {
        show_error_box("Invalid Value", MB_ICON_WARNING);
        return;
    }
    std::vector<BitField> fields = fields_of_kind(current_kind);
    std::vector<std::string> pieces = split_bit_text(current_kind, bit_text);
    for (std::size_t i = 0; i < fields.size(); ++i) set_text(dialog, fields[i].control, pieces[i]);
}

void bits_to_value(DialogRecord& dialog) {
    if (!is_integer_kind(current_kind)) return;
    std::string bit_text = read_bit_fields(dialog, current_kind);
    with_kind_value(current_kind, [&](auto& value) {
        value = read_binary_text<std::remove_reference_t<decltype(value)>>(bit_text);
    });
}

void value_to_decimal(DialogRecord& dialog) {
    if (!is_integer_kind(current_kind)) return;
    std::string decimal;
    with_kind_value(current_kind, [&](auto& value) {
        decimal = write_decimal_text(value, decimal_width(value));
    });
    // The width can exceed the digits by one: kinds 1, 2 and 4 show that as a
    // leading blank, kind 8 moves it to the end, where it is not shown.
    std::string padded = assign_text(decimal, current_kind == 8 ? 26 : 13);
    std::string shown(trim_text(padded));
    if (current_kind == 8) shown = adjust_left(shown);
    set_text(dialog, IDC_VALUE, shown);
}

void bits_focus_handler(DialogRecord& dialog, const std::int32_t&, const std::int32_t&) {
    bits_to_value(dialog);
    value_to_decimal(dialog);
}

void bit_field_changed(DialogRecord& dialog, std::int32_t id) {
    const int width = field_width(id);
    if (width == 0) return;
    std::int32_t length = 0;
    get_int(dialog, id, length, INDEX_TEXT_LENGTH);
    std::string buffer;

    get_text(dialog, id, buffer, 2 * width, INDEX_STATE);
    if (check_bits(width, &buffer[0])) {
        set_text(dialog, id, std::string_view(buffer).substr(0, width), INDEX_STATE);
        flush_dialog(dialog, FALSE_VALUE);
        show_error_box("Invalid input for bit !\n(It is being replaced by \"1\")", MB_ICON_WARNING);
    }

    if (length <= width) return;
    auto cut_to_width = [&] {
        get_text(dialog, id, buffer, 2 * width, INDEX_STATE);
        set_text(dialog, id, std::string_view(buffer).substr(0, width), INDEX_STATE);
    };
    const char* excess = "1 Bit in Excess !\n(The last bit is being removed)";
    if (width == 8) {
        // The cut text is on screen before the box opens.
        cut_to_width();
        flush_dialog(dialog, FALSE_VALUE);
        show_error_box(excess, MB_ICON_ERROR);
    } else {
        // The box opens while the window still shows the long text.
        show_error_box(excess, MB_ICON_ERROR);
        cut_to_width();
    }
}

void fill_fields(DialogRecord& dialog, std::string_view pattern16) {
    set_text(dialog, FIELD_7_0.control, fill_of_width(pattern16, 8));
    if (current_kind >= 2) set_text(dialog, FIELD_15_8.control, fill_of_width(pattern16, 8));
    if (current_kind >= 4) set_text(dialog, FIELD_31_16.control, fill_of_width(pattern16, 16));
    if (current_kind == 8) set_text(dialog, FIELD_63_32.control, fill_of_width(pattern16, 32));
    // The value field shows the value of the pattern: all ones is -1 in every kind.
    set_text(dialog, IDC_VALUE, pattern16 == ONES_16 ? "-1" : "0");
}

void complement_handler(DialogRecord& dialog, const std::int32_t&, const std::int32_t& event) {
    if (event == EVENT_CLICKED) complement_fields(dialog);
}

void complement_fields(DialogRecord& dialog) {
    std::vector<BitField> fields = fields_of_kind(current_kind);
    std::vector<std::string> texts(fields.size());
    for (std::size_t i = fields.size(); i-- > 0;)
        get_text(dialog, fields[i].control, texts[i], fields[i].width, INDEX_STATE);
    for (std::size_t i = fields.size(); i-- > 0;) {
        std::string flipped(static_cast<std::size_t>(fields[i].width), ' ');
        flip_bits(fields[i].width, texts[i].data(), &flipped[0]);
        set_text(dialog, fields[i].control, flipped, INDEX_STATE);
    }
}

}  // namespace bitmora
