// The program's state, in one place: the selected kind, one working value
// per kind, the language, the main dialog and its icons. Everything starts
// as at every run.
#pragma once

#include <cstdint>

#include "dialog/dialog.h"
#include "engine/kinds.h"

namespace bitmora {

extern IntegerKind current_kind;  // 1 at start-up
// Working storage of the conversions, one per kind, each of its own width.
extern std::int8_t kind1_value;
extern std::int16_t kind2_value;
extern std::int32_t kind4_value;
extern std::int64_t kind8_value;
extern bool english_selected;

extern DialogRecord main_dialog;
extern IconHandle caption_icon;
extern IconHandle uk_icon;
extern IconHandle ro_icon;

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

// Back to the state of a fresh start (the dialog record aside).
void reset_program_state();

}  // namespace bitmora
