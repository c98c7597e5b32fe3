// The dialog support layer: a stored copy of every control of a dialog,
// written to the window at fixed moments and read back before every read,
// with the window's notifications turned into handler calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/dialog_template.h"
#include "dialog/window_system.h"

namespace bitmora {

constexpr std::int32_t TRUE_VALUE = -1;
constexpr std::int32_t FALSE_VALUE = 0;

// Index codes of the get and set operations.
constexpr std::int32_t INDEX_DEFAULT = -1;
constexpr std::int32_t INDEX_TITLE = -2;
constexpr std::int32_t INDEX_ENABLE = -3;
constexpr std::int32_t INDEX_STATE = -5;
constexpr std::int32_t INDEX_CARET = -9;
constexpr std::int32_t INDEX_TEXT_LENGTH = -22;

// Event codes handed to handlers.
constexpr std::int32_t EVENT_INIT = 0;
constexpr std::int32_t EVENT_CLICKED = -4;
constexpr std::int32_t EVENT_CHANGE = -6;
constexpr std::int32_t EVENT_UPDATE = -7;
constexpr std::int32_t EVENT_DESTROY = -15;
constexpr std::int32_t EVENT_GAIN_FOCUS = -18;
constexpr std::int32_t EVENT_LOSE_FOCUS = -19;

struct DialogRecord;
using Handler = void (*)(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);

struct ControlEntry {
    std::int32_t id = 0;
    ControlKind kind = ControlKind::other;
    bool changed = false;
    bool duplicate = false;
    std::string text;
    bool enabled = true;
    std::int32_t caret = 0;
    bool checked = false;
    int group_first = -1;  // entry indices of a radio button's group
    int group_last = -1;
    Handler click = nullptr;
    Handler change = nullptr;
    Handler update = nullptr;
    Handler focus_gained = nullptr;
    Handler focus_lost = nullptr;
};

struct DialogRecord {
    std::int32_t dialog_id = 0;
    WindowHandle window = nullptr;
    std::int32_t return_value = 0;

    bool pending = false;   // some entry carries a changed mark
    bool updating = false;  // stored values are being written to the window
    Handler dialog_handler = nullptr;
    bool caption_set = false;
    std::string caption;
    std::vector<ControlEntry> controls;  // in template order
    DialogTemplate layout;               // the template, parsed once, for the window system
};

// Builds the dialog's control table from template `template_id`.
std::int32_t load_dialog(std::int32_t template_id, DialogRecord& dialog);
std::int32_t set_handler(DialogRecord& dialog, std::int32_t id, Handler handler,
                         std::int32_t event = INDEX_DEFAULT);

// Texts cross the interface with their length: set_text takes text.size()
// characters, get_text fills `buffer` with exactly `length` characters.
std::int32_t set_text(DialogRecord& dialog, std::int32_t id, std::string_view text,
                      std::int32_t index = INDEX_DEFAULT);
std::int32_t get_text(DialogRecord& dialog, std::int32_t id, std::string& buffer, std::int32_t length,
                      std::int32_t index = INDEX_DEFAULT);
std::int32_t set_int(DialogRecord& dialog, std::int32_t id, std::int32_t value,
                     std::int32_t index = INDEX_DEFAULT);
std::int32_t get_int(DialogRecord& dialog, std::int32_t id, std::int32_t& value,
                     std::int32_t index = INDEX_DEFAULT);
std::int32_t set_flag(DialogRecord& dialog, std::int32_t id, std::int32_t value,
                      std::int32_t index = INDEX_DEFAULT);
std::int32_t get_flag(DialogRecord& dialog, std::int32_t id, std::int32_t& value,
                      std::int32_t index = INDEX_DEFAULT);
void set_title(DialogRecord& dialog, std::string_view text);
void flush_dialog(DialogRecord& dialog, std::int32_t all = FALSE_VALUE);
std::int32_t show_modeless(DialogRecord& dialog, ShowState show_state = ShowState::normal);
// Hands a queued message of the window system's own kind to the active
// modeless dialog; FALSE when none is active or the dialog did not take it.
std::int32_t is_dialog_message(void* message);
void unload_dialog(DialogRecord& dialog);

// The default action of a push button without a handler of its own: ends the dialog.
void close_dialog(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event);

// What the program needs of the window system besides controls: icons,
// message boxes, the loop and the end of the process.
IconHandle load_icon(int id, int width, int height);
int small_icon_width();
int small_icon_height();
void set_caption_icon(DialogRecord& dialog, IconHandle icon);
void set_button_image(DialogRecord& dialog, std::int32_t id, IconHandle icon);
// Returns when the box closes; the dialog's events are handled meanwhile.
void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode = BoxMode::plain);
// What a screen reader is told beyond the controls: `text` (UTF-8) said
// once the dialog is idle, a later one replacing it. The Windows program's
// window system says nothing of its own (announcements_heard is false there).
bool announcements_heard();
void announce(DialogRecord& dialog, std::string_view text);
// Runs the loop until the quit; gives its code.
int run_message_loop();
void post_quit(int code);
[[noreturn]] void exit_process(int code);

}  // namespace bitmora
