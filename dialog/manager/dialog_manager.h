// The dialog manager, once, for every window system that has none of its
// own: it builds the dialog from the template the layer has parsed, over a
// Toolkit, and keeps every rule a user meets in a Windows dialog. Each rule
// has a file of its own beside this one:
//   control_kinds.cpp        what a template control is (its kind and flags)
//   dialog_units.cpp         dialog units to pixels
//   building.cpp             creation, the first focus, the seam's calls, destruction
//   tab_order.cpp            Tab and Shift+Tab
//   arrow_groups.cpp         the arrow keys within a group, radio buttons checked
//   enter_and_escape.cpp     Enter, Esc, the close box and Alt+F4, the default button
//   structure.cpp            the frame around each control, the heading of a radio group
//   focus_and_activation.cpp the focus, saved and given back; activation; boxes
//   edit_rules.cpp           an edit's caret and words, digits-only, its limit, replacing a
//                            selection, the clipboard, and its one-step undo
//   announcements.cpp        the dialog's language, and what is said once the dialog is idle
// The Windows program does not use it: there the real dialog manager works.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialog/manager/toolkit.h"
#include "dialog/window_system.h"

namespace bitmora {

struct DialogTemplate;
struct TemplateControl;

// A handle of the dialog manager: a window or a control.
struct ManagedHandle {
    bool is_window = false;
};

struct ManagedControl : ManagedHandle {
    ManagedWindow* owner = nullptr;
    int id = 0;
    ControlType type = ControlType::static_text;
    ControlFlags flags;  // tab_stop and enabled as they are now
    std::string text;    // a control's text (an edit's is in the toolkit)
    bool checked = false;
    bool default_look = false;  // a push button drawn as the one Enter clicks (it clicks it while focused)
    PixelRect rect;
    void* native = nullptr;
    // An edit's undo, as the edit control keeps it: where its last change
    // began, the text that change removed and how many characters it put in.
    struct Undo {
        std::string removed;
        int position = 0;
        int inserted = 0;
    } undo;
};

struct ManagedWindow : ManagedHandle {
    DialogRecord* record = nullptr;
    void* native = nullptr;
    std::string caption;
    BaseUnits units;
    std::vector<std::unique_ptr<ManagedControl>> controls;  // in template order
    ManagedControl* focus = nullptr;             // the control with the focus, as the program was told
    ManagedControl* saved_focus = nullptr;       // kept while the dialog is not active
    ManagedControl* default_button = nullptr;    // the template's default push button
    ManagedControl* shown_default = nullptr;     // the button the toolkit shows as the one Enter clicks
    bool alive = true;
    bool active = false;
    bool close_enabled = true;
    std::string language;      // the tag of the language its texts are in, once it shows one
    std::string announcement;  // what is to be said once the dialog is idle
    bool announcement_due = false;
    std::string announced;  // what was said last

    ManagedControl* find(int id) const;
    int index_of(const ManagedControl* control) const;
};

// What a template control becomes.
ControlPlan control_plan(const TemplateControl& control);
// Whether a template control is made at all (a class the manager knows).
bool is_known_control(const TemplateControl& control);
// The structure of a plan's controls, from their rectangles: each one's
// frame, and each radio group's heading (structure.cpp).
void find_structure(std::vector<ControlPlan>& controls);

class DialogManager : public WindowSystem {
public:
    explicit DialogManager(Toolkit& toolkit);
    ~DialogManager() override;

    // What a toolkit reports. A key on the active window: true when the
    // dialog manager took it (the toolkit then does nothing more with it).
    bool key_down(ManagedWindow* window, Key key, KeyModifiers modifiers);
    // Whether key_down would take the key now, for a toolkit that must
    // answer its window system before the key is handled (the page).
    bool takes_key(const ManagedWindow* window, Key key, KeyModifiers modifiers) const;
    // A press, a tap, or a button's own key on a control, that the window
    // system found at the place; for an edit, the caret's new place (or -1
    // when the toolkit places it itself).
    void clicked(ManagedControl* control, int caret = -1);
    // The second press of a double click on an edit; `caret` as for clicked.
    void double_clicked(ManagedControl* edit, int caret = -1);
    // A press anywhere on the window, before the control under it acts.
    void window_pressed(ManagedWindow* window);
    // The user replaces an edit's selection with `text` (ANSI): typed
    // characters, or a paste.
    void user_edit(ManagedControl* edit, const std::string& text, bool typed);
    // The toolkit changed an edit's text by itself as the user asked (a cut, an undo).
    void edit_changed(ManagedControl* edit);
    // The toolkit moved the focus by itself (a press on an edit); null for none.
    void focus_moved(ManagedWindow* window, ManagedControl* control);
    // The close box, or Close from the window menu.
    void close_requested(ManagedWindow* window);
    // The idle timer that the dialog manager started has run out.
    void idle_elapsed(ManagedWindow* window);

    // The control whose text is the dialog's language code ("EN", "RO"):
    // the toolkit is told the language it shows.
    void language_shown_by(int id) { language_control_ = id; }

    // The push button that Enter clicks now: the one the keyboard moved
    // to while it has the focus, else the default button; null when that
    // one is disabled.
    static ManagedControl* enter_button(const ManagedWindow* window);

    // For tests and tools that look at the dialog.
    static ManagedWindow* window_of(WindowHandle handle);
    static ManagedControl* control_of(WindowHandle handle);
    Toolkit& toolkit() { return toolkit_; }

    // WindowSystem
    bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) override;
    int small_icon_width() override { return toolkit_.small_icon_width(); }
    int small_icon_height() override { return toolkit_.small_icon_height(); }
    IconHandle load_icon(int id, int width, int height) override { return toolkit_.load_icon(id, width, height); }
    WindowHandle create_dialog(const DialogTemplate& layout, DialogRecord& dialog) override;
    void show_window(WindowHandle window, ShowState state) override;
    void destroy_window(WindowHandle window) override;
    void set_window_text(WindowHandle window, const std::string& text) override;
    void set_caption_icon(WindowHandle dialog, IconHandle icon) override;
    void set_button_image(WindowHandle dialog, int id, IconHandle icon) override;
    void enable_close_item(WindowHandle dialog, bool enabled) override;
    WindowHandle control(WindowHandle dialog, int id) override;
    std::string window_text(WindowHandle control) override;
    bool is_enabled(WindowHandle control) override;
    void enable(WindowHandle control, bool enabled) override;
    bool is_checked(WindowHandle control) override;
    void set_checked(WindowHandle control, bool checked) override;
    int selection_end(WindowHandle control) override;
    void set_selection(WindowHandle control, int start, int end) override;
    int run_message_loop() override { return toolkit_.run_message_loop(); }
    void post_quit(int code) override { toolkit_.post_quit(code); }
    void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;
    [[noreturn]] void exit_process(int code) override {
        toolkit_.exit_process(code);
        std::abort();  // not reached: the toolkit ends the process
    }
    bool announces() override { return true; }
    void announce(WindowHandle dialog, const std::string& text) override;

private:
    // focus_and_activation.cpp
    void set_focus(ManagedWindow* window, ManagedControl* control);
    void activate(ManagedWindow* window, bool active);
    // tab_order.cpp
    void move_focus(ManagedWindow* window, bool backward);
    // arrow_groups.cpp
    void move_in_group(ManagedWindow* window, bool backward);
    void check_in_group(ManagedControl* radio);
    // enter_and_escape.cpp
    void press_default(ManagedWindow* window);
    void show_default(ManagedWindow* window);
    void click_cancel(ManagedWindow* window);
    void move_default_look(ManagedWindow* window, ManagedControl* next);
    void set_default_look(ManagedControl* button, bool shown);
    // edit_rules.cpp
    bool edit_takes_key(const ManagedControl* edit, Key key, KeyModifiers modifiers) const;
    void edit_key(ManagedControl* edit, Key key, KeyModifiers modifiers);
    void move_caret(ManagedControl* edit, bool backward, bool extend);
    void move_word(ManagedControl* edit, bool backward, bool extend);
    void move_to_end(ManagedControl* edit, bool backward, bool extend);
    void erase(ManagedControl* edit, bool backward);
    void copy_selection(ManagedControl* edit);
    void cut_selection(ManagedControl* edit);
    void paste_clipboard(ManagedControl* edit);
    void undo_change(ManagedControl* edit);
    void replace_selection(ManagedControl* edit, const std::string& text);
    void forget_undo(ManagedControl* edit, const std::string& old_text, const std::string& new_text);

    void notify(ManagedControl* control, Notification code);
    void set_radio_checked(ManagedControl* radio, bool checked);
    void focus_for_keyboard(ManagedControl* control);
    // announcements.cpp
    void show_language(ManagedWindow* window, const std::string& code);
    void announce_when_idle(ManagedWindow* window);

    Toolkit& toolkit_;
    int language_control_ = 0;
    int open_boxes_ = 0;
    std::vector<std::unique_ptr<ManagedWindow>> windows_;  // a destroyed one is freed at the next creation
};

// A toolkit and its dialog manager in one object: the window system that a
// side installs (the page's, the tests' fake).
template <typename SideToolkit>
class ToolkitWindowSystem : public SideToolkit, public DialogManager {
public:
    template <typename... Args>
    explicit ToolkitWindowSystem(Args&&... args)
        : SideToolkit(std::forward<Args>(args)...),
          DialogManager(static_cast<Toolkit&>(static_cast<SideToolkit&>(*this))) {}

    // The names both halves have are the window system's.
    using DialogManager::announce;
    using DialogManager::destroy_window;
    using DialogManager::enable_close_item;
    using DialogManager::exit_process;
    using DialogManager::find_dialog_template;
    using DialogManager::load_icon;
    using DialogManager::post_quit;
    using DialogManager::run_message_loop;
    using DialogManager::set_caption_icon;
    using DialogManager::set_selection;
    using DialogManager::show_window;
    using DialogManager::small_icon_height;
    using DialogManager::small_icon_width;
};

// Kinds of control, for the rules.
bool is_edit(const ManagedControl* control);
bool is_push_button(const ManagedControl* control);
bool is_radio(const ManagedControl* control);
// Whether Tab or an arrow may give the control the focus.
bool can_take_focus(const ManagedControl* control);

}  // namespace bitmora
