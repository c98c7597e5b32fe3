// What the GTK toolkit keeps of a window and its controls, shared by its
// files: the widgets of each, the dialog manager's token to report with,
// and whether the toolkit is doing what it was told (which no signal then
// reports as the user's doing).
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog/manager/dialog_manager.h"

namespace bitmora {

struct GtkControl;

struct GtkDialogWindow {
    DialogManager* manager = nullptr;  // where the user's doings are reported
    ManagedWindow* window = nullptr;   // the dialog manager's token
    GtkWidget* toplevel = nullptr;
    GtkWidget* fixed = nullptr;
    GtkGesture* press = nullptr;  // sees a press anywhere on the window before its controls do
    std::vector<std::unique_ptr<GtkControl>> controls;  // in the plan's order
    bool alive = true;
    bool close_enabled = true;
    int telling = 0;  // inside something the dialog manager told the toolkit to do
    guint idle_timer = 0;          // the dialog manager's idle timer, while it runs
    AtkObject* described = nullptr;  // the focused control's accessible that holds the last announcement
};

struct GtkControl {
    GtkDialogWindow* owner = nullptr;
    ManagedControl* control = nullptr;  // the dialog manager's token
    ControlType type = ControlType::static_text;
    GtkWidget* placed = nullptr;  // the widget in the GtkFixed
    GtkWidget* widget = nullptr;  // the widget that shows the text
    GtkWidget* focus = nullptr;   // the widget that holds the focus for it
    std::string text;             // the text it was given, in ANSI (not an edit's)
    std::string name;             // its accessible name, when its text is not one
    bool read_only = false;       // an entry the user cannot change
    GtkWidget* names = nullptr;   // the group whose accessible its text names (a group box's, a heading's)
    // What the user asked of an entry during GTK's handling of an event,
    // held until GTK is done with it (see gtk_edits.cpp): the characters
    // from `held.anchor` to `held.caret` replaced by `held_text` (UTF-8).
    bool edit_held = false;
    Selection held;
    std::string held_text;
    bool held_typed = false;
};

// While the toolkit does what the dialog manager told it, its widgets'
// signals report nothing.
class Telling {
public:
    explicit Telling(GtkDialogWindow* window) : window_(window) { ++window_->telling; }
    ~Telling() { --window_->telling; }
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;

private:
    GtkDialogWindow* window_;
};

inline GtkControl* control_of_native(void* native) { return static_cast<GtkControl*>(native); }
inline GtkDialogWindow* window_of_native(void* native) { return static_cast<GtkDialogWindow*>(native); }
// The user's doings on a control are reported while its window lives and
// the toolkit is not doing as it was told.
inline bool reports(const GtkControl* control) { return control->owner->alive && !control->owner->telling; }

// gtk_edits.cpp: an entry's signals, and the user's change of the
// window's entries handed to the dialog manager once GTK is done.
void connect_entry(GtkControl* edit);
void hand_on_edits(GtkDialogWindow* window);
// gtk_toolkit.cpp: the same for every window, once GTK's event is handled.
void hand_on_all_edits();

// gtk_announcements.cpp: what a screen reader hears beyond the controls.
// The window's accessibles marked with the dialog's language (as their
// locale); the idle timer; an announcement; and what a window does on its
// way (the timer stopped, the announcement's description followed).
void mark_language(GtkDialogWindow* window, const std::string& tag);
void start_idle_timer(GtkDialogWindow* window, int milliseconds);
void announce_on(GtkDialogWindow* window, GtkControl* focus, const std::string& text);
void prepare_announcements(GtkDialogWindow* window);
void end_announcements(GtkDialogWindow* window);
// gtk_accessible.cpp: what assistive technology is told beyond what GTK
// tells of its widgets. A control's states as a Windows control has them;
// the groups that hold the controls each group box frames and the radio
// buttons a text heads, each named by its text, in the window's GtkFixed.
void describe_states(GtkControl* control);
void show_enabled(GtkControl* control, bool enabled);
std::vector<GtkWidget*> build_groups(GtkDialogWindow* window, const WindowPlan& plan,
                                     std::vector<GtkWidget*>& parents, std::vector<PixelRect>& origins);
void link_groups(GtkDialogWindow* window, const WindowPlan& plan, const std::vector<GtkWidget*>& groups);
void name_group(GtkControl* control, const std::string& text);

// gtk_layout.cpp: the dialog's font and style for a window about to be built.
void style_dialog(const WindowPlan& plan);

}  // namespace bitmora
