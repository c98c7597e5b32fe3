// GTK 3 as a toolkit under the dialog manager: it builds each window the
// manager asks for, a GtkWindow with a GtkFixed holding one widget per
// control at its pixel rectangle, does what it is told to them, and reports
// what the user does with GTK's widgets (keys, typing and pasting, clicks,
// presses, the focus GTK moves, the close box) to the manager, which keeps
// every rule of the dialog. The program installs a DialogManager over it.
//   gtk_toolkit.cpp      handles, building the widgets, texts and states, focus, the loop
//   gtk_accessible.cpp   states and groups for assistive technology
//   gtk_layout.cpp       the desktop's resolution, base units, the dialog's font and style
//   gtk_edits.cpp        entries: typing, pasting, deleting, the selection
//   gtk_message_box.cpp  the message box and its loop
//   gtk_icons.cpp        the program's icons
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog/manager/toolkit.h"

namespace bitmora {

struct GtkDialogWindow;

class GtkToolkit : public Toolkit {
public:
    GtkToolkit();
    ~GtkToolkit() override;

    // What the program needs beyond the template: the file of each icon (in
    // the icons folder beside the program or in the install prefix), and a
    // name for each control that has no label of its own, in each of the
    // dialog's languages (by its tag, "en").
    void add_icon(int id, std::string file);
    void name_control(int id, std::string language, std::string name);

    // Toolkit
    int small_icon_width() override { return 16; }
    int small_icon_height() override { return 16; }
    IconHandle load_icon(int id, int width, int height) override;
    BaseUnits base_units(const std::string& font, int point_size) override;
    void* create_window(const WindowPlan& plan, std::vector<void*>& controls) override;
    void destroy_window(void* window) override;
    void show_window(void* window, ShowState state) override;
    void bring_to_front(void* window) override;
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
    void show_default_look(void* control, bool shown) override;
    bool clipboard_text(std::string& text) override;
    void set_clipboard_text(const std::string& text) override;
    void key_taken(void* window) override;
    void set_language(void* window, const std::string& tag) override;
    void start_idle_timer(void* window, int milliseconds) override;
    void announce(void* window, void* focus, const std::string& text) override;
    void set_default_button(void* window, void* button) override;
    void run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;
    int run_message_loop() override;
    void post_quit(int code) override;
    [[noreturn]] void exit_process(int code) override;

    // What the program's loop does with one event: a key on a dialog goes
    // to the dialog manager first, and to GTK only when it did not take it.
    void dispatch(GdkEvent* event);
    // A quit was posted and no loop has taken it yet.
    bool quit_posted() const { return quit_posted_; }

    // For tests and tools that look at the window as a user would; each
    // takes the dialog manager's handle of the dialog or of a control.
    static GtkWidget* toplevel(WindowHandle dialog);
    static GtkWidget* widget(WindowHandle control);  // the widget that holds the text
    static GtkWidget* placed(WindowHandle control);  // the widget at the control's place
    static bool has_image(WindowHandle control);
    static bool is_minimized(WindowHandle dialog);

private:
    // Every window made; a destroyed one is freed at the next creation, as
    // its widgets' signals may still be running when it is destroyed.
    std::vector<std::unique_ptr<GtkDialogWindow>> windows_;
    std::map<int, std::string> icon_files_;
    // The name of a control in the dialog's language (English where it has none); null for none.
    const std::string* name_of(int id) const;

    std::map<std::string, std::map<int, std::string>> control_names_;  // by language, then by id
    std::string language_ = "en";
    bool quit_posted_ = false;
    int quit_code_ = 0;
    int press_caret_ = 0;  // an entry's caret as the last press on it came
};

}  // namespace bitmora
