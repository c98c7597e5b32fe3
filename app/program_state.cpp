#include "app/program_state.h"

namespace bitmora {

IntegerKind current_kind = 1;
std::int8_t kind1_value = 0;
std::int16_t kind2_value = 0;
std::int32_t kind4_value = 0;
std::int64_t kind8_value = 0;
bool english_selected = false;

DialogRecord main_dialog;
IconHandle caption_icon = nullptr;
IconHandle uk_icon = nullptr;
IconHandle ro_icon = nullptr;

void reset_program_state() {
    current_kind = 1;
    kind1_value = 0;
    kind2_value = 0;
    kind4_value = 0;
    kind8_value = 0;
    english_selected = false;
}

}  // namespace bitmora
