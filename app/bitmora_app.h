// The program's frame: start-up, the message loop and shutdown.
#pragma once

#include <cstdint>

#include "dialog/dialog.h"

namespace bitmora {

extern DialogRecord main_dialog;
extern IconHandle caption_icon;
extern IconHandle uk_icon;
extern IconHandle ro_icon;

// Icons, the dialog, its handlers, languages and first values, then the
// dialog shown modelessly. On failure shows the start-up error box and
// answers false.
bool start_bitmora(int show_command);
// Runs the thread's message loop until the quit message; returns its code.
int run_message_loop();
// The whole run: start-up, loop, release; the process exit code.
int bitmora_main(int show_command);

void dialog_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);

// The application's handlers and their helpers.
void main_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);
void select_kind(DialogRecord& dialog, std::int32_t kind);
void refresh_kind(DialogRecord& dialog);
void kind_from_radios(DialogRecord& dialog);

}  // namespace bitmora
