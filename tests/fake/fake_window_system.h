// A fake windowing system for the native tests. It behaves like the real
// dialog manager where Bitmora depends on it: a programmatic text change
// notifies at once; typed and pasted input notify per change; the focus is
// tracked and a change of focus notifies; a message box records its text,
// caption and style and runs a nested loop in which the test acts; when the
// box closes the focus returns to the control that had it, which reports it.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialog/window_system.h"
#include "resources/resource_ids.h"
#include "tests/scenarios/driver.h"

namespace bitmora::testing {

// A message of the fake's queue: a key, the close box's request, or the quit.
struct FakeMessage {
    enum Kind { quit, key_down, system_key_down, close_request } kind = quit;
    int key = 0;
    bool shift = false;
};

struct FakeWindow {
    int id = 0;
    std::string class_name;  // "dialog", "button", "edit", "static"
    std::string text;
    int x = 0, y = 0;  // a dialog's client area on the screen, in pixels; a control's place in it, in dialog units
    int width = 0, height = 0;  // a control's size, in dialog units
    unsigned style = 0;
    unsigned ex_style = 0;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int selection_start = 0;
    int selection_end = 0;
    IconHandle image = nullptr;
    FakeWindow* parent = nullptr;
    std::vector<std::unique_ptr<FakeWindow>> children;
};

class FakeWindowSystem : public WindowSystem {
public:
    FakeWindowSystem();
    ~FakeWindowSystem() override;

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
    FakeWindow* dialog_window() { return dialog_.get(); }
    // A distance in dialog units in pixels, at the base units that Windows
    // gives the shell dialog font at 8 points (6 x 13).
    static ScreenPoint pixels_of(int x, int y) { return {x * 6 / 4, y * 13 / 8}; }
    FakeWindow* find(int id);
    int focused_id() const;
    bool dialog_active() const { return active_; }
    bool close_item_enabled() const { return close_item_enabled_; }

    // What a user does.
    void click(int id);                        // mouse click at a control's centre, hit-tested
    void click_at(int id, int caret);          // click into an edit at a character position
    void type(const std::string& characters);  // WM_CHAR per character to the focused control
    void paste(const std::string& text);       // into the focused control, one change
    void press(int key, bool shift = false);   // a key through is_dialog_message (Tab, arrows, Enter, ...)
    void press_alt_f4();
    void click_close_box();                    // queued for the program's loop
    void select(int id, int start, int end);
    // Queues a key for the program's own message loop (run_message_loop).
    void post_key(int key, bool shift = false, bool alt = false);
    // Hands every queued message to the program as its loop would.
    void pump();

    // WindowSystem
    void init_common_controls() override {}
    bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) override;
    int small_icon_width() override { return 16; }
    int small_icon_height() override { return 16; }
    IconHandle load_icon(int id, int width, int height) override;
    WindowHandle create_dialog(int id, DialogRecord& dialog) override;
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
    int run_message_loop() override;
    bool is_dialog_message(WindowHandle dialog, void* message) override;
    void post_quit(int code) override;
    void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;
    [[noreturn]] void exit_process(int code) override;

private:
    void notify(FakeWindow* control, Notification code);
    void set_focus(FakeWindow* control);
    void replace_selection(FakeWindow* edit, const std::string& text);
    void move_focus(bool backward);
    void move_in_group(bool backward);
    std::vector<int> group_around(int at) const;
    void check_in_group(FakeWindow* radio);
    void activate(bool active);
    void activate_by_click();
    FakeWindow* focused_control();

    void dispatch(const FakeMessage& message);
    void dialog_key(int key, bool shift);
    void send_close();

    std::unique_ptr<FakeWindow> dialog_;
    std::vector<std::unique_ptr<FakeWindow>> destroyed_;  // freed later: callers may still hold them
    DialogRecord* record_ = nullptr;
    FakeWindow* focus_ = nullptr;
    FakeWindow* saved_focus_ = nullptr;
    FakeWindow* keyboard_default_ = nullptr;  // a push button that Tab made the default
    bool active_ = false;
    bool close_item_enabled_ = true;
    std::vector<FakeMessage> queue_;
    int quit_code_ = 0;
};

}  // namespace bitmora::testing
