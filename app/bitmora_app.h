// The program's frame: start-up, the message loop and shutdown.
#pragma once

#include <cstdint>

#include "dialog/dialog.h"

namespace bitmora {

// Icons, the dialog, its handlers, languages and first values, then the
// dialog shown modelessly. On failure shows the start-up error box and
// answers false.
bool start_bitmora(ShowState show_state);
// The whole run: start-up, the window system's loop until the dialog has
// ended, release; the process exit code.
int bitmora_main(ShowState show_state);

void dialog_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);

}  // namespace bitmora
