// The browser side: the page's DOM as a toolkit under the shared dialog
// manager. The page (dialog/web/web_page.js) builds the elements that it is
// told to, in pixels, and queues what the user does; the program's loop
// takes the queue without blocking the browser (Asyncify) and hands each
// event to the DialogManager, which keeps every rule of the dialog.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog/manager/dialog_manager.h"

namespace bitmora {

class WebToolkit : public Toolkit {
public:
    WebToolkit();
    ~WebToolkit() override;

    // What the page needs beyond the template: the file of each icon, and
    // a name for each control that has no label of its own, in each of the
    // dialog's languages (by its tag, "en").
    void add_icon(int id, std::string file);  // a file of the site's icons folder
    void name_control(int id, std::string language, std::string name);
    // After the program's end: the page says so and offers to start again.
    void show_ended(int code);

    // The dialog the page shows (the dialog manager's record), or null.
    ManagedWindow* shown_window() const { return window_; }
    bool minimized();
    // Hands the next queued page event to the dialog manager; false when
    // none is queued. Every queued one: dispatch_queued.
    bool dispatch_next();
    void dispatch_queued();
    // A quit the program posted and the loop has not taken yet.
    bool quit_pending() const { return quit_pending_; }
    int quit_code() const { return quit_code_; }
    void forget_quit() { quit_pending_ = false; }

    // Toolkit
    int small_icon_width() override { return 16; }
    int small_icon_height() override { return 16; }
    IconHandle load_icon(int id, int width, int height) override;
    BaseUnits base_units(const std::string& font, int point_size) override;
    void* create_window(const WindowPlan& plan, std::vector<void*>& controls) override;
    void destroy_window(void* window) override;
    void show_window(void* window, ShowState state) override;
    void bring_to_front(void*) override {}
    void set_caption(void* window, const std::string& text) override;
    void set_caption_icon(void* window, IconHandle icon) override;
    void enable_close_item(void* window, bool enabled) override;
    void set_text(void* control, const std::string& text) override;
    std::string edit_text(void* control) override;
    void set_enabled(void* control, bool enabled) override;
    void set_checked(void* control, bool checked) override;
    void set_image(void* control, IconHandle icon) override;
    Selection selection(void* control) override;
    void set_selection(void* control, Selection selection) override;
    void replace_text(void* control, int start, int end, const std::string& text) override;
    void give_focus(void* window, void* control) override;
    // The page writes the clipboard through the browser's; it never reads
    // it: the browser pastes by itself, into its paste event.
    void show_default_look(void* control, bool shown) override;
    bool clipboard_text(std::string&) override { return false; }
    void set_clipboard_text(const std::string& text) override;
    bool pastes_by_itself() const override { return true; }
    void set_language(void* window, const std::string& tag) override;
    void start_idle_timer(void* window, int milliseconds) override;
    void announce(void* window, void* focus, const std::string& text) override;
    void run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;
    int run_message_loop() override;
    void post_quit(int code) override;
    [[noreturn]] void exit_process(int code) override;

    // Whether the dialog manager takes a key of the page's key table, asked
    // by the page before the browser acts on the key.
    bool takes_key(int key, bool shift, bool control, bool alt);

protected:
    // A message box in two halves, for a driver that answers it itself.
    int open_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode);
    void close_box(int number);
    // The box's own loop ends when the box is answered, or when the program
    // has posted its quit (left for the program's loop).
    bool box_loop_ends(int number) const;
    // Waits, without blocking the page, until an event is queued.
    void wait_for_event();

private:
    ManagedWindow* window_ = nullptr;
    std::map<int, std::string> icon_urls_;
    std::vector<std::unique_ptr<int>> icons_;
    std::vector<int> answered_boxes_;
    bool quit_pending_ = false;
    int quit_code_ = 0;
};

// The page's toolkit with its dialog manager: the window system the page installs.
using WebWindowSystem = ToolkitWindowSystem<WebToolkit>;

}  // namespace bitmora
