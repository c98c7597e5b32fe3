// The browser side of the windowing seam: the dialog as elements of the
// page (dialog/web/web_page.js), the dialog manager's keyboard and focus
// rules kept here, and the program's loop waiting for the page's events
// without blocking the browser (Asyncify). The page's listeners only queue
// events; the loop takes them, and so does every call of this side that
// causes one (a focus change), so that each notification reaches the layer
// at the moment Win32 would deliver it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog/window_system.h"

namespace bitmora {

struct WebControl {
    int index = 0;  // the element's number on the page
    int id = 0;
    std::string class_name;  // "button", "edit", "static"
    unsigned style = 0;
};

struct WebDialog {
    std::vector<std::unique_ptr<WebControl>> controls;  // in template order
    DialogRecord* record = nullptr;
};

// One event the page queued.
struct PageEvent {
    enum Kind { none = 0, clicked = 1, set_focus = 2, kill_focus = 3, input = 4, key = 5, box_ok = 6, close = 7, activate = 8 };
    Kind kind = none;
    int target = 0;  // the control's index, the key, the box number, or 1 to activate and 0 to deactivate
    bool shift = false;
    bool alt = false;
};

class WebWindowSystem : public WindowSystem {
public:
    WebWindowSystem();
    ~WebWindowSystem() override;

    // What the page needs beyond the template: the file of each icon, and
    // a name for each control that has no label of its own.
    void add_icon(int id, std::string file);  // a file of the site's icons folder
    void name_control(int id, std::string name);
    // The control whose text is the dialog's language code ("EN"): the
    // page's language follows it.
    void language_shown_by(int id);
    // After the program's end: the page says so and offers to start again.
    void show_ended(int code);

    // What the dialog shows, for drivers and the page's own checks.
    WebDialog* dialog() { return dialog_.get(); }
    WebControl* find(int id);
    int focused_id();
    bool tab_stop(int id);
    bool minimized();
    // Hands every queued page event to the program, without waiting for more.
    void dispatch_queued();
    // A quit the program posted and the loop has not taken yet.
    bool quit_pending() const { return quit_pending_; }
    int quit_code() const { return quit_code_; }
    void forget_quit() { quit_pending_ = false; }

    void init_common_controls() override {}
    bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) override;
    int small_icon_width() override { return 16; }
    int small_icon_height() override { return 16; }
    IconHandle load_icon(int id, int width, int height) override;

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

    int run_message_loop() override;
    bool is_dialog_message(WindowHandle dialog, void* message) override;
    void post_quit(int code) override;

    void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;
    [[noreturn]] void exit_process(int code) override;

protected:
    // A message box in two halves, for a driver that answers it itself:
    // opening takes the focus from the dialog; closing gives it back to the
    // control that had it, which reports it.
    int open_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode);
    void close_box(int number);
    bool box_loop_ends(int number) const;

    // Takes the next queued event; false when there is none.
    bool take_event(PageEvent& event);
    void dispatch(const PageEvent& event);
    // Waits, without blocking the page, until an event is queued.
    void wait_for_event();

private:
    WebControl* control_at(int index);
    void set_focus(WebControl* control);
    void focus_and_report(int index);
    void notify(WebControl* control, Notification code);
    void activate(bool active);
    void dialog_key(int key, bool shift, bool alt);
    void move_focus(bool backward);
    void move_in_group(bool backward);
    std::vector<int> group_around(int at) const;
    void check_in_group(WebControl* radio);
    bool can_take_focus(const WebControl* control);
    void click_cancel();
    template <typename Action>
    void reporting(Action action);

    std::unique_ptr<WebDialog> dialog_;
    std::vector<std::unique_ptr<WebDialog>> destroyed_;  // callers may still hold their handles
    std::map<int, std::string> icon_urls_;
    std::map<int, std::string> names_;
    std::vector<std::unique_ptr<int>> icons_;
    WebControl* saved_focus_ = nullptr;
    WebControl* keyboard_default_ = nullptr;  // a push button that Tab or an arrow made the default
    bool active_ = false;
    bool close_item_enabled_ = true;
    std::vector<int> answered_boxes_;
    bool quit_pending_ = false;
    int quit_code_ = 0;
};

}  // namespace bitmora
