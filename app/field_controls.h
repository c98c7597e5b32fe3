// Which edit control shows which bit field: the one place where the engine's
// fields meet the dialog's control ids.
#pragma once

#include <cstdint>

#include "engine/kinds.h"
#include "resources/resource_ids.h"

namespace bitmora {

struct FieldControl {
    BitField field;
    std::int32_t control;
};

inline constexpr FieldControl FIELD_CONTROLS[] = {
    {BitField::FIELD_63_32, IDC_FIELD_63_32},
    {BitField::FIELD_31_16, IDC_FIELD_31_16},
    {BitField::FIELD_15_8, IDC_FIELD_15_8},
    {BitField::FIELD_7_0, IDC_FIELD_7_0},
};

constexpr std::int32_t control_of(BitField field) { return FIELD_CONTROLS[static_cast<int>(field)].control; }

// The field a control shows; null for a control that shows none.
constexpr const BitFieldLayout* field_of_control(std::int32_t control) {
    for (const FieldControl& entry : FIELD_CONTROLS)
        if (entry.control == control) return &layout_of(entry.field);
    return nullptr;
}

static_assert(control_of(BitField::FIELD_7_0) == IDC_FIELD_7_0 && field_of_control(IDC_FIELD_15_8)->width == 8,
              "the table is in the order of the engine's fields");

}  // namespace bitmora
