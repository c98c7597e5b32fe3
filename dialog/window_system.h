// The narrow seam between the dialog layer and a windowing system, in
// Bitmora's own terms.
//
// Everything Bitmora needs of a windowing system goes through this class:
// each program installs its side (dialog/win32, dialog/gtk, dialog/web),
// the native tests a fake one. Each call is one small effect (one control message, one
// window call), so a side stays a thin translation. Three facts every side
// provides, because the program relies on them: a programmatic text change
// notifies synchronously; a message box has no owner, so the dialog keeps
// working while it is open, and its caller goes on only after it closes;
// when a box closes, the focus returns to the control that had it, which
// reports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bitmora {

using WindowHandle = void*;  // a window or control; null means none
using IconHandle = void*;

struct DialogRecord;
struct DialogTemplate;

// What a control reports to the layer.
enum class Notification { clicked, set_focus, kill_focus, change, update };

// The icon of a message box. Every box has one OK button and no owner.
enum class BoxIcon { none, warning, error };
// A plain box, or one that stops the whole program's input and comes to the
// foreground (the fatal stop).
enum class BoxMode { plain, task_modal };

// How the dialog window is first shown.
enum class ShowState { normal, hidden, minimized, minimized_no_activate, maximized, no_activate };

// The control the dialog manager clicks for Esc, the close box and Alt+F4.
constexpr std::int32_t CANCEL_ID = 2;

// Messages the side delivers into the dialog layer while a dialog created by
// create_dialog is alive.
void dialog_window_init(DialogRecord& dialog, WindowHandle window);
void dialog_window_command(DialogRecord& dialog, int id, Notification notification);
void dialog_window_destroy(DialogRecord& dialog);
void dialog_window_activate(DialogRecord& dialog, bool active);

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Resources of the program's own module. Only the Windows program has
    // common controls to register.
    virtual void init_common_controls() {}
    // The bytes of dialog template `id`, or false when there is none.
    virtual bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) = 0;
    virtual int small_icon_width() = 0;
    virtual int small_icon_height() = 0;
    virtual IconHandle load_icon(int id, int width, int height) = 0;

    // Dialog windows. create_dialog builds the window from the dialog's
    // template (parsed by the layer; the Windows side has the dialog
    // manager read its own resource, dialog.dialog_id), calling
    // dialog_window_init before it returns; null on failure.
    virtual WindowHandle create_dialog(const DialogTemplate& layout, DialogRecord& dialog) = 0;
    virtual void show_window(WindowHandle window, ShowState state) = 0;
    virtual void destroy_window(WindowHandle window) = 0;
    virtual void set_window_text(WindowHandle window, const std::string& text) = 0;
    virtual void set_caption_icon(WindowHandle dialog, IconHandle icon) = 0;
    virtual void set_button_image(WindowHandle dialog, int id, IconHandle icon) = 0;
    virtual void enable_close_item(WindowHandle dialog, bool enabled) = 0;

    // One control of a dialog window.
    virtual WindowHandle control(WindowHandle dialog, int id) = 0;
    virtual std::string window_text(WindowHandle control) = 0;
    virtual bool is_enabled(WindowHandle control) = 0;
    virtual void enable(WindowHandle control, bool enabled) = 0;
    virtual bool is_checked(WindowHandle control) = 0;
    virtual void set_checked(WindowHandle control, bool checked) = 0;
    virtual int selection_end(WindowHandle control) = 0;
    virtual void set_selection(WindowHandle control, int start, int end) = 0;

    // The thread's message loop, until the quit that post_quit asks for; its
    // code. On Windows each queued message goes first to the layer's
    // is_dialog_message, which hands it back to the side's
    // is_dialog_message for the active modeless dialog; the other sides
    // hand keys to their dialog manager in Bitmora's terms, and take no
    // messages of their own kind.
    virtual int run_message_loop() = 0;
    virtual bool is_dialog_message(WindowHandle dialog, void* message) {
        (void)dialog;
        (void)message;
        return false;
    }
    virtual void post_quit(int code) = 0;

    // A message box with one OK button and no owner. It returns when the box
    // closes; meanwhile the dialog's events are handled.
    virtual void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) = 0;
    [[noreturn]] virtual void exit_process(int code) = 0;

    // Assistive technology told what the program announces (UTF-8), once the
    // dialog is idle; a window system with a dialog manager of its own
    // (Windows) announces nothing beyond its controls.
    virtual bool announces() { return false; }
    virtual void announce(WindowHandle dialog, const std::string& text) {
        (void)dialog;
        (void)text;
    }
};

// The windowing system in use; the program installs one before anything else.
WindowSystem& window_system();
void install_window_system(WindowSystem* system);

}  // namespace bitmora
