// What the dialog manager needs of a window system that has none of its own
// (GTK, the page's DOM, the tests' in-memory fake): windows and controls of
// Bitmora's kinds at pixel rectangles, their texts and states, the focus, a
// message box with its own loop, the program's loop, icons and resources.
// A toolkit decides nothing: it builds what it is told and reports what the
// user did to the DialogManager (dialog_manager.h), which owns every rule.
// Texts are ANSI (Windows-1252), one byte per character, as the program
// reads them; a toolkit that shows UTF-8 converts at its own boundary.
#pragma once

#include <cstddef>
#include <string_view>
#include <string>
#include <vector>

#include "dialog/window_system.h"

namespace bitmora {

struct ManagedWindow;
struct ManagedControl;
class DialogManager;

// The kinds of control a toolkit builds.
enum class ControlType {
    edit,
    push_button,
    radio_button,
    image_radio_button,  // a radio button drawn as a button, that shows an image once it is given one
    group_box,
    static_text,
    sunken_static,  // a text in a sunken frame
};

// What a control is besides its kind.
struct ControlFlags {
    bool read_only = false;       // an edit the user cannot change
    bool digits_only = false;     // an edit that refuses typed characters that are not digits
    bool centred = false;         // an edit whose text stands in its middle
    bool client_edge = false;     // drawn in a sunken edge rather than a line
    bool default_button = false;  // the push button that Enter clicks
    bool flat = false;            // a button drawn without its raised edge
    bool tab_stop = false;        // Tab stops at it
    bool group_start = false;     // the first control of a group for the arrow keys
    bool enabled = true;
    bool visible = true;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The template font's average character width and height, from which dialog
// units become pixels: 4 horizontal and 8 vertical units to the character.
struct BaseUnits {
    int width = 6;
    int height = 13;
    int x(int dialog_units) const;
    int y(int dialog_units) const;
};

struct ControlPlan {
    int id = 0;
    ControlType type = ControlType::static_text;
    ControlFlags flags;
    std::string text;
    PixelRect rect;     // in the client area
    int radio_group = -1;  // for a radio button: the index of the first control of its group
    // What a student who cannot see the dialog is told of its structure
    // (indexes of the plan's controls, -1 for none): the group box whose
    // frame holds the control, and for the first radio button of a group
    // the text that heads the group and the rectangle its buttons cover.
    int frame = -1;
    int heading = -1;
    PixelRect group_rect;
    ManagedControl* control = nullptr;  // what the toolkit names when it reports on the control
};

struct WindowPlan {
    std::string caption;
    PixelRect client;  // the client area on the screen
    std::string font;  // the template's font and its size in points
    int point_size = 0;
    BaseUnits units;
    std::vector<ControlPlan> controls;  // in template order, the order of Tab
    ManagedWindow* window = nullptr;
};

// A key in the dialog manager's terms.
// Letters stand for the edit's Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z.
enum class Key {
    tab, left, right, up, down, home, end, enter, escape, f4, back, delete_key, insert, space,
    letter_c, letter_v, letter_x, letter_z, other
};
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// An edit's selection: where it started and where the caret stands.
struct Selection {
    int anchor = 0;
    int caret = 0;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Resources of the program.
    virtual bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size);
    virtual int small_icon_width() = 0;
    virtual int small_icon_height() = 0;
    virtual IconHandle load_icon(int id, int width, int height) = 0;

    // The base units of a font of so many points, on this screen.
    virtual BaseUnits base_units(const std::string& font, int point_size) = 0;

    // A window, hidden, with its controls, each at its rectangle: the
    // window's handle and one per control (in the plan's order), or null
    // when it cannot be made. Nothing a toolkit is told to do is reported
    // back as the user's doing.
    virtual void* create_window(const WindowPlan& plan, std::vector<void*>& controls) = 0;
    virtual void destroy_window(void* window) = 0;
    virtual void show_window(void* window, ShowState state) = 0;
    virtual void bring_to_front(void* window) = 0;
    virtual void set_caption(void* window, const std::string& text) = 0;
    virtual void set_caption_icon(void* window, IconHandle icon) = 0;
    virtual void enable_close_item(void* window, bool enabled) = 0;

    virtual void set_text(void* control, const std::string& text) = 0;
    virtual std::string edit_text(void* control) = 0;
    virtual void set_enabled(void* control, bool enabled) = 0;
    virtual void set_checked(void* control, bool checked) = 0;
    virtual void set_image(void* control, IconHandle icon) = 0;
    virtual Selection selection(void* control) = 0;
    virtual void set_selection(void* control, Selection selection) = 0;
    // The edit's characters from `start` to `end` become `text`, the caret after them.
    virtual void replace_text(void* control, int start, int end, const std::string& text) = 0;
    // The clipboard as the user's other programs share it: its text (false
    // when it holds none), and a copy put there.
    virtual bool clipboard_text(std::string& text) = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;
    // Whether the window system itself pastes on the paste keys and reports
    // the text as the user's edit (the browser, which gives a page the
    // clipboard only in its own paste).
    virtual bool pastes_by_itself() const { return false; }
    // A push button drawn as the one Enter clicks, or drawn plain again.
    virtual void show_default_look(void* control, bool shown) {
        (void)control;
        (void)shown;
    }
    // The focus to a control of the window, or to none (null).
    virtual void give_focus(void* window, void* control) = 0;
    // After a key the dialog manager took: the focus is shown from now on.
    virtual void key_taken(void* window) { (void)window; }
    // The push button that Enter would click now (null for none), to be
    // shown and reported as the default one.
    virtual void set_default_button(void* window, void* button) {
        (void)window;
        (void)button;
    }

    // What a screen reader hears beyond the controls. The dialog's language
    // (its code in lower case: "en", "ro"), which the window's texts, its
    // controls' own names and what is announced are in.
    virtual void set_language(void* window, const std::string& tag) {
        (void)window;
        (void)tag;
    }
    // Reports idle_elapsed once, `milliseconds` from now; started again
    // before then, it counts from the new start.
    virtual void start_idle_timer(void* window, int milliseconds) {
        (void)window;
        (void)milliseconds;
    }
    // Tells assistive technology `text` (UTF-8) politely; `focus` is the
    // control that has the focus, or null.
    virtual void announce(void* window, void* focus, const std::string& text) {
        (void)window;
        (void)focus;
        (void)text;
    }

    // A message box with one OK button and no owner; returns when it is
    // answered or when a quit is posted (the quit stays for the loop around it).
    virtual void run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) = 0;
    // The program's loop until the quit; its code.
    virtual int run_message_loop() = 0;
    virtual void post_quit(int code) = 0;
    [[noreturn]] virtual void exit_process(int code) = 0;

protected:
    // Where the toolkit reports what the user does.
    DialogManager& manager() { return *manager_; }

private:
    friend class DialogManager;
    DialogManager* manager_ = nullptr;
};

}  // namespace bitmora
