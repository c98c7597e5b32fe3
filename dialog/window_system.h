// The narrow seam between the dialog layer and a windowing system.
//
// Everything Bitmora needs of a windowing system goes through this class:
// the real program installs the Win32 side (dialog/win32), the native tests
// install a fake one. Each call is one small effect (one control message,
// one window call), so the Win32 side stays a thin translation.
#pragma once

#include <cstdint>
#include <string>

namespace bitmora {

using WindowHandle = void*;  // a window or control; null means none
using IconHandle = void*;

struct DialogRecord;

// The seam's own message record, large enough for a Win32 MSG.
struct QueuedMessage {
    std::uintptr_t words[8] = {};
};

// Message box styles, with the values Win32 gives them.
constexpr unsigned MB_OK_BUTTON = 0x0;
constexpr unsigned MB_ICON_ERROR = 0x10;
constexpr unsigned MB_ICON_WARNING = 0x30;
constexpr unsigned MB_TASK_MODAL = 0x2000;
constexpr unsigned MB_SET_FOREGROUND = 0x10000;

// Show commands, with the values Win32 gives them.
constexpr int SHOW_NORMAL = 1;
constexpr int SHOW_MINIMIZED = 2;

// Notifications the windowing system delivers into the dialog layer while a
// dialog created by create_dialog is alive (see dialog.h).
void dialog_window_init(DialogRecord& dialog, WindowHandle window);
void dialog_window_command(DialogRecord& dialog, int id, int code);
void dialog_window_destroy(DialogRecord& dialog);
void dialog_window_activate(DialogRecord& dialog, bool active);

// WM_COMMAND notification codes, with their Win32 values.
constexpr int NOTIFY_CLICKED = 0;         // BN_CLICKED
constexpr int NOTIFY_SET_FOCUS = 0x100;   // EN_SETFOCUS
constexpr int NOTIFY_KILL_FOCUS = 0x200;  // EN_KILLFOCUS
constexpr int NOTIFY_CHANGE = 0x300;      // EN_CHANGE
constexpr int NOTIFY_UPDATE = 0x400;      // EN_UPDATE

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Resources of the program's own module.
    virtual void init_common_controls() = 0;
    // The bytes of dialog template `id`, or false when there is none.
    virtual bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) = 0;
    virtual int small_icon_width() = 0;
    virtual int small_icon_height() = 0;
    virtual IconHandle load_icon(int id, int width, int height) = 0;

    // Dialog windows. create_dialog builds the window from template `id`,
    // calling dialog_window_init before it returns; null on failure.
    virtual WindowHandle create_dialog(int id, DialogRecord& dialog) = 0;
    virtual void show_window(WindowHandle window, int show_command) = 0;
    virtual void destroy_window(WindowHandle window) = 0;
    virtual void set_window_text(WindowHandle window, const std::string& text) = 0;
    virtual void set_caption_icon(WindowHandle dialog, IconHandle icon) = 0;
    virtual void set_button_image(WindowHandle dialog, int id, IconHandle icon) = 0;
    virtual void enable_close_item(WindowHandle dialog, bool enabled) = 0;

    // One control of a dialog window.
    virtual WindowHandle control(WindowHandle dialog, int id) = 0;
    virtual std::string window_text(WindowHandle control) = 0;
    virtual int window_text_length(WindowHandle control) = 0;
    virtual bool is_enabled(WindowHandle control) = 0;
    virtual void enable(WindowHandle control, bool enabled) = 0;
    virtual bool is_checked(WindowHandle control) = 0;
    virtual void set_checked(WindowHandle control, bool checked) = 0;
    virtual int selection_end(WindowHandle control) = 0;
    virtual void set_selection(WindowHandle control, int start, int end) = 0;

    // The thread's message loop.
    virtual bool get_message(QueuedMessage& message) = 0;  // false for the quit message
    virtual bool is_dialog_message(WindowHandle dialog, QueuedMessage& message) = 0;
    virtual void translate_and_dispatch(QueuedMessage& message) = 0;
    virtual int quit_code(const QueuedMessage& message) = 0;
    virtual void post_quit(int code) = 0;

    // A message box; it runs its own loop, in which the dialog keeps working.
    virtual int message_box(WindowHandle owner, const std::string& text, const std::string& caption,
                            unsigned style) = 0;
    [[noreturn]] virtual void exit_process(int code) = 0;
};

// The windowing system in use; the program installs one before anything else.
WindowSystem& window_system();
void install_window_system(WindowSystem* system);

}  // namespace bitmora
