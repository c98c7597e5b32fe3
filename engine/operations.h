// The engine's operations on the dialog: decimal value to bits, bits to
// decimal value, checking typed bits, fill and complement.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialog/dialog.h"

namespace bitmora {

extern std::string value_text;  // the value field, as 25 characters

void decimal_to_bits(DialogRecord& dialog);
void bits_to_value(DialogRecord& dialog);
void value_to_decimal(DialogRecord& dialog);
void bits_focus_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);
void bit_field_changed(DialogRecord& dialog, std::int32_t id);
void fill_fields(DialogRecord& dialog, std::string_view pattern16);
void complement_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);
void complement_fields(DialogRecord& dialog);

}  // namespace bitmora
