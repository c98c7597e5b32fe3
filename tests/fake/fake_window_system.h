// A fake windowing system for the native tests: an in-memory toolkit under
// the same dialog manager as GTK and the page. It does what a window system
// does and nothing more: it keeps windows and controls, finds the control
// under a press, queues keys and the close box for the program's loop, and
// runs a message box's loop in which the test acts. Every rule of a dialog
// (Tab, arrows, Enter, focus, the edits) is the dialog manager's.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialog/manager/dialog_manager.h"
#include "resources/resource_ids.h"
#include "tests/scenarios/driver.h"

namespace bitmora::testing {

// A message of the fake's queue: a key, the close box's request, or the quit.
struct FakeMessage {
    enum Kind { quit, key_down, system_key_down, close_request } kind = quit;
    int key = 0;
    bool shift = false;
    bool control = false;
};

// The dialog (its rectangle is the client area on the screen) or a control
// (its rectangle is in the client area), in pixels.
struct FakeWindow {
    int id = 0;
    ControlType type = ControlType::static_text;
    std::string text;
    PixelRect rect;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    Selection selection;
    IconHandle image = nullptr;
    int frame = 0;    // the id of the group box that frames it, 0 for none
    int heading = 0;  // for a radio group's first button: the id of the text that heads the group
    ManagedWindow* window = nullptr;    // the dialog's, in the dialog manager
    ManagedControl* control = nullptr;  // a control's, in the dialog manager
    std::vector<std::unique_ptr<FakeWindow>> children;
};

class FakeToolkit : public Toolkit {
public:
    // What the test can arrange.
    bool template_available = true;
    bool creation_fails = false;
    std::set<int> available_icons{IDI_NUMBER, IDI_UK, IDI_RO};
    // Called while a message box is open. Answered ok, the box closes when
    // it returns; left open, the box's own loop takes what is queued, as
    // the dialog manager's box does, and ends on a quit, which it leaves
    // for the program's loop. A box whose loop runs dry stays: on_box_stayed.
    std::function<BoxAnswer(const BoxSeen&)> on_message_box;
    std::function<void()> on_box_stayed;

    // What the test can observe.
    std::vector<BoxSeen> boxes;
    std::vector<int> icon_loads;  // id, width, height for each load
    ShowState show_state = ShowState::hidden;
    bool shown = false;
    IconHandle caption_icon = nullptr;
    int quit_posts = 0;
    // What a screen reader is told: the dialog's language, and each
    // announcement with the control that had the focus (0 for none).
    std::string language;
    struct Announcement {
        std::string text;
        int focus = 0;
    };
    std::vector<Announcement> announcements;
    bool idle_timer_running = false;  // until the test lets the dialog be idle (FakeWindowSystem::go_idle)
    int default_button = 0;  // the id of the button shown as the default, 0 for none
    FakeWindow* dialog_window() { return dialog_.get(); }
    FakeWindow* find(int id);
    bool close_item_enabled() const { return close_item_enabled_; }
    // A distance in dialog units in pixels, at the base units that Windows
    // gives the shell dialog font at 8 points (6 x 13).
    static ScreenPoint pixels_of(int x, int y) { return {BaseUnits{}.x(x), BaseUnits{}.y(y)}; }

    // What a user does.
    void click(int id);                        // mouse click at a control's centre, hit-tested
    void click_at(int id, int caret);          // click into an edit at a character position
    void type(const std::string& characters);  // each character typed into the focused control
    void paste(const std::string& text);       // into the focused control, one change
    void press(int key, bool shift = false, bool control = false);  // a key through the program's loop
    void double_click(int id, int caret);      // two presses into an edit, at a character position
    // The clipboard the fake shares with the test, as another program would.
    bool clipboard_holds_text = false;
    std::string clipboard;
    void press_alt_f4();
    void click_close_box();  // queued for the program's loop
    // Queues a key for the program's own message loop (run_message_loop).
    void post_key(int key, bool shift = false, bool alt = false, bool control = false);
    // Hands every queued message to the program as its loop would.
    void pump();

    // Toolkit
    bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) override;
    int small_icon_width() override { return 16; }
    int small_icon_height() override { return 16; }
    IconHandle load_icon(int id, int width, int height) override;
    BaseUnits base_units(const std::string&, int) override { return {}; }
    void* create_window(const WindowPlan& plan, std::vector<void*>& controls) override;
    void destroy_window(void* window) override;
    void show_window(void* window, ShowState state) override;
    void bring_to_front(void*) override {}
    void set_caption(void* window, const std::string& text) override;
    void set_caption_icon(void*, IconHandle icon) override { caption_icon = icon; }
    void enable_close_item(void*, bool enabled) override { close_item_enabled_ = enabled; }
    void set_text(void* control, const std::string& text) override;
    std::string edit_text(void* control) override;
    void set_enabled(void* control, bool enabled) override;
    void set_checked(void* control, bool checked) override;
    void set_image(void* control, IconHandle icon) override;
    Selection selection(void* control) override;
    void set_selection(void* control, Selection selection) override;
    void replace_text(void* control, int start, int end, const std::string& text) override;
    void give_focus(void*, void*) override {}
    bool clipboard_text(std::string& text) override;
    void set_clipboard_text(const std::string& text) override;
    void set_language(void*, const std::string& tag) override { language = tag; }
    void start_idle_timer(void*, int) override { idle_timer_running = true; }
    void announce(void*, void* focus, const std::string& text) override;
    void set_default_button(void*, void* button) override;
    void run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;
    int run_message_loop() override;
    void post_quit(int code) override;
    [[noreturn]] void exit_process(int code) override;

private:
    void dispatch(const FakeMessage& message);
    FakeWindow* focused_edit();

    std::unique_ptr<FakeWindow> dialog_;
    std::vector<std::unique_ptr<FakeWindow>> destroyed_;  // freed later: callers may still hold them
    bool close_item_enabled_ = true;
    std::vector<FakeMessage> queue_;
    int quit_code_ = 0;
};

// The fake toolkit with its dialog manager: the window system the tests install.
class FakeWindowSystem : public ToolkitWindowSystem<FakeToolkit> {
public:
    // The dialog manager's handle of a control; what it knows of it.
    WindowHandle handle(int id);
    int focused_id();
    bool dialog_active();
    bool tab_stop(int id);
    void select(int id, int start, int end) { set_selection(handle(id), start, end); }
    // The idle timer runs out, if it runs.
    void go_idle();
};

}  // namespace bitmora::testing
