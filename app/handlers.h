// Bitmora's behaviour over the dialog layer: the handlers and the teaching
// operations they call, each defined in the file named beside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/dialog.h"
#include "engine/kinds.h"

namespace bitmora {

// main_handler.cpp: every control event of the main dialog that has no
// handler of its own.
void main_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);

// decimal_to_bits.cpp: the value field's text (25 characters) shown as the
// bits of the current kind, or "Invalid Value".
void decimal_to_bits(DialogRecord& dialog, std::string_view value_text);

// bits_to_value.cpp: the kind's bit fields read into its value variable and
// shown in the value field; also when a bit field gains the focus.
void bits_to_value(DialogRecord& dialog);
// The texts of the kind's bit fields, each its width, most significant first.
std::vector<std::string> read_bit_fields(DialogRecord& dialog, const KindLayout& kind);
void bits_focus_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);
// A character that is no bit reached the binary conversion: the stop box,
// then the process ends with status 64.
[[noreturn]] void stop_on_input_conversion_error();

// bit_field_changed.cpp: a bit field's text checked and corrected, each correction
// announced.
void bit_field_changed(DialogRecord& dialog, const BitFieldLayout& field, std::int32_t control);

// fill_and_complement.cpp
void fill_fields(DialogRecord& dialog, std::string_view pattern16);
void complement_fields(DialogRecord& dialog);
void complement_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);

// kind_selection.cpp: the kind's label, range, enabled fields and zeroed bits.
struct KindTexts {
    IntegerKind kind;
    std::int32_t radio;
    const char* label;
    std::int32_t value_length;  // the value field's text length in the kind
    const char* range;
};
// The texts of kind 1, 2, 4 or 8.
const KindTexts& texts_of_kind(IntegerKind kind);
void select_kind(DialogRecord& dialog, IntegerKind kind);
// The kind of a kind button; 0 for another control.
IntegerKind kind_of_radio(std::int32_t id);
void enable_fields_of_kind(DialogRecord& dialog, IntegerKind kind);

}  // namespace bitmora
