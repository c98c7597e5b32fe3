// The GTK toolkit: handles, the widgets built from the dialog manager's
// plan, their texts and states, the focus, the window's functions, the
// program's loop, and GTK's events reported to the manager.
#include "dialog/gtk/gtk_toolkit.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "dialog/ansi_text.h"
#include "dialog/gtk/gtk_handles.h"

namespace bitmora {

namespace {

std::vector<GtkDialogWindow*> live_windows;

GtkControl* control_of_widget(GtkWidget* widget) {
    return widget ? static_cast<GtkControl*>(g_object_get_data(G_OBJECT(widget), "bitmora-control")) : nullptr;
}

GtkControl* control_of_handle(WindowHandle handle) {
    ManagedControl* control = DialogManager::control_of(handle);
    return control ? control_of_native(control->native) : nullptr;
}

GtkDialogWindow* window_of_handle(WindowHandle handle) {
    ManagedWindow* window = DialogManager::window_of(handle);
    return window && window->alive ? window_of_native(window->native) : nullptr;
}

// The dialog whose window an event came to.
GtkDialogWindow* window_of_event(GdkWindow* window) {
    GdkWindow* toplevel = window ? gdk_window_get_toplevel(window) : nullptr;
    for (GtkDialogWindow* d : live_windows)
        if (toplevel && gtk_widget_get_window(d->toplevel) == toplevel) return d;
    return nullptr;
}

// A key in the dialog manager's terms.
Key key_of(guint keyval) {
    switch (keyval) {
        case GDK_KEY_Tab:
        case GDK_KEY_KP_Tab:
        case GDK_KEY_ISO_Left_Tab: return Key::tab;
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left: return Key::left;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right: return Key::right;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up: return Key::up;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down: return Key::down;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter: return Key::enter;
        case GDK_KEY_Escape: return Key::escape;
        case GDK_KEY_F4: return Key::f4;
        case GDK_KEY_BackSpace: return Key::back;
        case GDK_KEY_Delete:
        case GDK_KEY_KP_Delete: return Key::delete_key;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home: return Key::home;
        case GDK_KEY_End:
        case GDK_KEY_KP_End: return Key::end;
        case GDK_KEY_Insert:
        case GDK_KEY_KP_Insert: return Key::insert;
        case GDK_KEY_space:
        case GDK_KEY_KP_Space: return Key::space;
        case GDK_KEY_c:
        case GDK_KEY_C: return Key::letter_c;
        case GDK_KEY_v:
        case GDK_KEY_V: return Key::letter_v;
        case GDK_KEY_x:
        case GDK_KEY_X: return Key::letter_x;
        case GDK_KEY_z:
        case GDK_KEY_Z: return Key::letter_z;
        default: return Key::other;
    }
}

KeyModifiers modifiers_of(const GdkEventKey& key) {
    return {(key.state & GDK_SHIFT_MASK) != 0 || key.keyval == GDK_KEY_ISO_Left_Tab,
            (key.state & GDK_CONTROL_MASK) != 0, (key.state & GDK_MOD1_MASK) != 0};
}

// Signals of the widgets.

void on_clicked(GtkButton*, gpointer data) {
    auto* c = static_cast<GtkControl*>(data);
    if (!reports(c)) return;
    // The radio button of its group that GTK turns off when another is
    // clicked reports a click too; the user clicked the other one.
    if (is_radio(c->control) && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->widget))) return;
    c->owner->manager->clicked(c->control);
}

// GTK moved the focus itself (a press on an entry or a button).
void on_set_focus(GtkWindow* window, GtkWidget*, gpointer data) {
    auto* d = static_cast<GtkDialogWindow*>(data);
    if (!d->alive || d->telling) return;
    GtkControl* now = control_of_widget(gtk_window_get_focus(window));
    d->manager->focus_moved(d->window, now ? now->control : nullptr);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* d = static_cast<GtkDialogWindow*>(data);
    if (d->alive) d->manager->close_requested(d->window);
    return TRUE;
}

// What the window manager offers in the caption: a dialog without a sizing
// border or a maximize box moves and minimizes, and closes while it may.
void set_window_functions(GtkDialogWindow* d) {
    GdkWindow* window = d->alive ? gtk_widget_get_window(d->toplevel) : nullptr;
    if (!window) return;
    gdk_window_set_functions(window, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | (d->close_enabled ? GDK_FUNC_CLOSE : 0)));
}

void on_event(GdkEvent* event, gpointer toolkit) { static_cast<GtkToolkit*>(toolkit)->dispatch(event); }

void set_accessible_name(GtkWidget* widget, const std::string& name) {
    atk_object_set_name(gtk_widget_get_accessible(widget), name.c_str());
}

// The widget of a control of a kind: a label in an event box (which takes
// the focus for it, as a label cannot), in a sunken frame for a sunken
// text; a frame; a button; a radio button, drawn as a button when it shows
// an image, in the group of the plan's first radio button; an entry.
void build_widget(GtkControl* c, const ControlPlan& made, GtkControl* group_leader) {
    const std::string shown = utf8_from_ansi(made.text);
    switch (made.type) {
        case ControlType::static_text:
        case ControlType::sunken_static:
            c->widget = gtk_label_new(shown.c_str());
            gtk_label_set_xalign(GTK_LABEL(c->widget), 0.0f);
            gtk_label_set_yalign(GTK_LABEL(c->widget), 0.0f);
            c->focus = c->placed = gtk_event_box_new();
            gtk_event_box_set_visible_window(GTK_EVENT_BOX(c->focus), FALSE);
            gtk_container_add(GTK_CONTAINER(c->focus), c->widget);
            gtk_widget_show(c->widget);
            if (made.type == ControlType::sunken_static) {
                c->placed = gtk_frame_new(nullptr);
                gtk_frame_set_shadow_type(GTK_FRAME(c->placed), GTK_SHADOW_IN);
                gtk_container_add(GTK_CONTAINER(c->placed), c->focus);
                gtk_widget_show(c->focus);
            }
            break;
        case ControlType::group_box: c->widget = c->placed = gtk_frame_new(shown.c_str()); break;
        case ControlType::push_button:
            c->widget = c->placed = gtk_button_new_with_label(shown.c_str());
            gtk_widget_set_can_default(c->widget, TRUE);
            g_signal_connect(c->widget, "clicked", G_CALLBACK(on_clicked), c);
            break;
        case ControlType::radio_button:
        case ControlType::image_radio_button:
            c->widget = c->placed =
                group_leader && group_leader != c
                    ? gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(group_leader->widget), shown.c_str())
                    : gtk_radio_button_new_with_label(nullptr, shown.c_str());
            if (made.type == ControlType::image_radio_button)
                gtk_toggle_button_set_mode(GTK_TOGGLE_BUTTON(c->widget), FALSE);
            g_signal_connect(c->widget, "clicked", G_CALLBACK(on_clicked), c);
            break;
        case ControlType::edit:
            c->widget = c->placed = gtk_entry_new();
            gtk_entry_set_width_chars(GTK_ENTRY(c->widget), 0);
            gtk_editable_set_editable(GTK_EDITABLE(c->widget), !made.flags.read_only);
            // (GTK 3's own read-only style class is not set on such an entry.)
            if (made.flags.read_only)
                gtk_style_context_add_class(gtk_widget_get_style_context(c->widget), "bitmora-read-only");
            if (made.flags.centred) gtk_entry_set_alignment(GTK_ENTRY(c->widget), 0.5f);
            // What an input method offers (an on-screen keyboard's digits).
            if (made.flags.digits_only) gtk_entry_set_input_purpose(GTK_ENTRY(c->widget), GTK_INPUT_PURPOSE_DIGITS);
            connect_entry(c);
            break;
    }
    // The dialog manager tells which button is the default, not the focus.
    if (GTK_IS_BUTTON(c->widget)) gtk_widget_set_receives_default(c->widget, FALSE);
    if (made.flags.flat) gtk_style_context_add_class(gtk_widget_get_style_context(c->widget), "bitmora-flat");
    if (!c->focus) c->focus = c->widget;
}

}  // namespace

// (A window that an edit's handling destroys leaves the list.)
void hand_on_all_edits() {
    for (std::size_t i = 0; i < live_windows.size(); ++i) hand_on_edits(live_windows[i]);
}

GtkToolkit::GtkToolkit() = default;
GtkToolkit::~GtkToolkit() = default;

void GtkToolkit::name_control(int id, std::string language, std::string name) {
    control_names_[std::move(language)][id] = std::move(name);
}

const std::string* GtkToolkit::name_of(int id) const {
    for (const std::string& language : {language_, std::string("en")}) {
        auto names = control_names_.find(language);
        if (names == control_names_.end()) continue;
        if (auto name = names->second.find(id); name != names->second.end()) return &name->second;
    }
    return nullptr;
}

void* GtkToolkit::create_window(const WindowPlan& plan, std::vector<void*>& controls) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const auto& d) { return !d->alive; }),
                   windows_.end());
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        // The program's loop hands every event to the toolkit's dispatch.
        gdk_event_handler_set(on_event, this, nullptr);
        // The dialog manager decides what of an edit's text is selected when it gets the focus.
        g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
    }
    style_dialog(plan);

    auto d = std::make_unique<GtkDialogWindow>();
    d->manager = &manager();
    d->window = plan.window;
    d->toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(d->toplevel);
    GtkWindow* toplevel = GTK_WINDOW(d->toplevel);
    gtk_window_set_title(toplevel, utf8_from_ansi(plan.caption).c_str());
    gtk_window_set_resizable(toplevel, FALSE);
    gtk_style_context_add_class(gtk_widget_get_style_context(d->toplevel), "bitmora-dialog");
    d->fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(d->toplevel), d->fixed);
    gtk_widget_show(d->fixed);
    gtk_widget_set_size_request(d->fixed, plan.client.width, plan.client.height);
    // The plan's position is the client area's, not the frame's that the
    // window manager puts around it.
    gtk_window_set_gravity(toplevel, GDK_GRAVITY_STATIC);
    gtk_window_move(toplevel, plan.client.x, plan.client.y);

    std::vector<GtkWidget*> parents;
    std::vector<PixelRect> origins;
    const std::vector<GtkWidget*> groups = build_groups(d.get(), plan, parents, origins);
    for (const ControlPlan& made : plan.controls) {
        const std::size_t index = d->controls.size();
        auto c = std::make_unique<GtkControl>();
        c->owner = d.get();
        c->control = made.control;
        c->type = made.type;
        c->text = made.text;
        c->read_only = made.flags.read_only;
        GtkControl* leader = made.radio_group >= 0 && made.radio_group < static_cast<int>(d->controls.size())
                                 ? d->controls[static_cast<std::size_t>(made.radio_group)].get()
                                 : nullptr;
        build_widget(c.get(), made, leader);
        g_object_set_data(G_OBJECT(c->focus), "bitmora-control", c.get());
        // The dialog manager's arrow keys can give the focus to a text or a frame.
        gtk_widget_set_can_focus(c->focus, TRUE);
        if (const std::string* name = name_of(made.id)) {
            c->name = *name;
            set_accessible_name(c->widget, c->name);
        }
        describe_states(c.get());
        gtk_widget_set_size_request(c->placed, made.rect.width, made.rect.height);
        gtk_fixed_put(GTK_FIXED(parents[index]), c->placed, made.rect.x - origins[index].x,
                      made.rect.y - origins[index].y);
        show_enabled(c.get(), made.flags.enabled);
        if (made.flags.visible) gtk_widget_show(c->placed);
        controls.push_back(c.get());
        d->controls.push_back(std::move(c));
    }

    link_groups(d.get(), plan, groups);

    g_signal_connect(d->toplevel, "delete-event", G_CALLBACK(on_delete), d.get());
    g_signal_connect_swapped(d->toplevel, "realize", G_CALLBACK(set_window_functions), d.get());
    // A Windows dialog shows where the focus is from the start, before any
    // key (GTK hides it again as it maps the window).
    g_signal_connect_after(d->toplevel, "map", G_CALLBACK(+[](GtkWidget* toplevel) {
                               gtk_window_set_focus_visible(GTK_WINDOW(toplevel), TRUE);
                           }),
                           nullptr);
    // A press anywhere on the window, before the control under the pointer acts.
    d->press = gtk_gesture_multi_press_new(d->toplevel);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(d->press), GTK_PHASE_CAPTURE);
    g_signal_connect_swapped(d->press, "pressed", G_CALLBACK(+[](GtkDialogWindow* window) {
                                 if (window->alive) window->manager->window_pressed(window->window);
                             }),
                             d.get());
    g_signal_connect_after(d->toplevel, "set-focus", G_CALLBACK(on_set_focus), d.get());

    prepare_announcements(d.get());
    live_windows.push_back(d.get());
    windows_.push_back(std::move(d));
    return windows_.back().get();
}

void GtkToolkit::destroy_window(void* window) {
    GtkDialogWindow* d = window_of_native(window);
    d->alive = false;
    end_announcements(d);
    live_windows.erase(std::remove(live_windows.begin(), live_windows.end(), d), live_windows.end());
    g_object_unref(d->press);
    d->press = nullptr;
    gtk_widget_destroy(d->toplevel);
    g_object_unref(d->toplevel);
}

void GtkToolkit::show_window(void* window, ShowState state) {
    GtkDialogWindow* d = window_of_native(window);
    Telling telling(d);
    GtkWindow* w = GTK_WINDOW(d->toplevel);
    switch (state) {
        case ShowState::hidden: gtk_widget_hide(d->toplevel); break;
        case ShowState::minimized:
        case ShowState::minimized_no_activate:
            gtk_window_iconify(w);
            if (state == ShowState::minimized_no_activate) gtk_window_set_focus_on_map(w, FALSE);
            gtk_widget_show(d->toplevel);
            break;
        case ShowState::maximized:
            gtk_window_maximize(w);
            gtk_window_present(w);
            break;
        case ShowState::no_activate:
            gtk_window_set_focus_on_map(w, FALSE);
            gtk_widget_show(d->toplevel);
            break;
        case ShowState::normal: gtk_window_present(w); break;
    }
}

void GtkToolkit::bring_to_front(void* window) { gtk_window_present(GTK_WINDOW(window_of_native(window)->toplevel)); }

void GtkToolkit::set_caption(void* window, const std::string& text) {
    gtk_window_set_title(GTK_WINDOW(window_of_native(window)->toplevel), utf8_from_ansi(text).c_str());
}

void GtkToolkit::set_caption_icon(void* window, IconHandle icon) {
    gtk_window_set_icon(GTK_WINDOW(window_of_native(window)->toplevel), static_cast<GdkPixbuf*>(icon));
}

void GtkToolkit::enable_close_item(void* window, bool enabled) {
    GtkDialogWindow* d = window_of_native(window);
    d->close_enabled = enabled;
    gtk_window_set_deletable(GTK_WINDOW(d->toplevel), enabled);
    set_window_functions(d);  // GTK's own functions would offer maximizing again
}

// The program's texts are ANSI; GTK's are UTF-8.
void GtkToolkit::set_text(void* control, const std::string& text) {
    GtkControl* c = control_of_native(control);
    Telling telling(c->owner);
    const std::string shown = utf8_from_ansi(text);
    switch (c->type) {
        case ControlType::edit: gtk_entry_set_text(GTK_ENTRY(c->widget), shown.c_str()); return;
        case ControlType::static_text:
        case ControlType::sunken_static: gtk_label_set_text(GTK_LABEL(c->widget), shown.c_str()); break;
        case ControlType::group_box: gtk_frame_set_label(GTK_FRAME(c->widget), shown.c_str()); break;
        case ControlType::push_button:
        case ControlType::radio_button:
        case ControlType::image_radio_button:
            if (!gtk_button_get_image(GTK_BUTTON(c->widget))) gtk_button_set_label(GTK_BUTTON(c->widget), shown.c_str());
            else if (c->name.empty()) set_accessible_name(c->widget, shown);
            break;
    }
    name_group(c, shown);
    c->text = text;
}

void GtkToolkit::set_enabled(void* control, bool enabled) {
    GtkControl* c = control_of_native(control);
    Telling telling(c->owner);
    show_enabled(c, enabled);
}

// A radio button turned off stays on in GTK until another of its group is
// turned on, which the dialog manager does at once.
void GtkToolkit::set_checked(void* control, bool checked) {
    GtkControl* c = control_of_native(control);
    if (!GTK_IS_TOGGLE_BUTTON(c->widget)) return;
    Telling telling(c->owner);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->widget), checked);
}

// An image button shows its image alone; its text becomes its accessible
// name, unless it has a name of its own.
void GtkToolkit::set_image(void* control, IconHandle icon) {
    GtkControl* c = control_of_native(control);
    Telling telling(c->owner);
    gtk_button_set_image(GTK_BUTTON(c->widget), gtk_image_new_from_pixbuf(static_cast<GdkPixbuf*>(icon)));
    gtk_button_set_always_show_image(GTK_BUTTON(c->widget), TRUE);
    gtk_button_set_label(GTK_BUTTON(c->widget), nullptr);
    set_accessible_name(c->widget, c->name.empty() ? utf8_from_ansi(c->text) : c->name);
}

// GTK would make any focused button the default one; the dialog manager
// says which one it is.
void GtkToolkit::set_default_button(void* window, void* button) {
    GtkDialogWindow* d = window_of_native(window);
    Telling telling(d);
    gtk_window_set_default(GTK_WINDOW(d->toplevel), button ? control_of_native(button)->widget : nullptr);
}

void GtkToolkit::give_focus(void* window, void* control) {
    GtkDialogWindow* d = window_of_native(window);
    Telling telling(d);
    if (control) gtk_widget_grab_focus(control_of_native(control)->focus);
    else gtk_window_set_focus(GTK_WINDOW(d->toplevel), nullptr);
}

// The dialog's language: its controls' own names in it, and every accessible
// of the window marked with it.
void GtkToolkit::set_language(void* window, const std::string& tag) {
    GtkDialogWindow* d = window_of_native(window);
    language_ = tag;
    for (auto& c : d->controls) {
        const std::string* name = c->control ? name_of(c->control->id) : nullptr;
        if (!name) continue;
        c->name = *name;
        set_accessible_name(c->widget, c->name);
    }
    mark_language(d, tag);
}

void GtkToolkit::start_idle_timer(void* window, int milliseconds) {
    bitmora::start_idle_timer(window_of_native(window), milliseconds);
}

void GtkToolkit::announce(void* window, void* focus, const std::string& text) {
    announce_on(window_of_native(window), focus ? control_of_native(focus) : nullptr, text);
}

// A key the dialog manager took, as any key GTK handles, shows where the focus is.
void GtkToolkit::key_taken(void* window) {
    gtk_window_set_focus_visible(GTK_WINDOW(window_of_native(window)->toplevel), TRUE);
}

// A key on a dialog goes to the dialog manager first; GTK has it when the
// manager did not take it. Once GTK has handled an event, what the user
// changed in an entry goes to the manager as one change.
//
// A double click on an entry: GTK selects a word of its own on the second
// press; the manager then selects its word around the caret that the
// first press left, which is the caret as the second press comes.
void GtkToolkit::dispatch(GdkEvent* event) {
    if (event->type == GDK_KEY_PRESS)
        if (GtkDialogWindow* d = window_of_event(event->key.window))
            if (d->manager->key_down(d->window, key_of(event->key.keyval), modifiers_of(event->key))) return;
    GtkControl* pressed = nullptr;
    if (event->type == GDK_BUTTON_PRESS || event->type == GDK_2BUTTON_PRESS) {
        pressed = control_of_widget(gtk_get_event_widget(event));
        if (pressed && (!GTK_IS_ENTRY(pressed->widget) || !reports(pressed))) pressed = nullptr;
    }
    if (pressed && event->type == GDK_BUTTON_PRESS) press_caret_ = selection(pressed).caret;
    gtk_main_do_event(event);
    hand_on_all_edits();
    if (pressed && event->type == GDK_2BUTTON_PRESS && pressed->owner->alive)
        pressed->owner->manager->double_clicked(pressed->control, press_caret_);
}

// The theme draws a button of the "default" style class as the window's default.
void GtkToolkit::show_default_look(void* control, bool shown) {
    GtkStyleContext* style = gtk_widget_get_style_context(control_of_native(control)->widget);
    if (shown) gtk_style_context_add_class(style, GTK_STYLE_CLASS_DEFAULT);
    else gtk_style_context_remove_class(style, GTK_STYLE_CLASS_DEFAULT);
}

bool GtkToolkit::clipboard_text(std::string& text) {
    gchar* held = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    if (!held) return false;
    text = ansi_from_utf8(held);
    g_free(held);
    return true;
}

void GtkToolkit::set_clipboard_text(const std::string& text) {
    const std::string shown = utf8_from_ansi(text);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), shown.c_str(), static_cast<gint>(shown.size()));
}

int GtkToolkit::run_message_loop() {
    while (!quit_posted_) g_main_context_iteration(nullptr, TRUE);
    quit_posted_ = false;
    return quit_code_;
}

void GtkToolkit::post_quit(int code) {
    quit_posted_ = true;
    quit_code_ = code;
    g_main_context_wakeup(nullptr);
}

void GtkToolkit::exit_process(int code) {
    std::fflush(nullptr);
    _exit(code);
}

GtkWidget* GtkToolkit::toplevel(WindowHandle dialog) {
    GtkDialogWindow* d = window_of_handle(dialog);
    return d ? d->toplevel : nullptr;
}

GtkWidget* GtkToolkit::widget(WindowHandle control) {
    GtkControl* c = control_of_handle(control);
    return c ? c->widget : nullptr;
}

GtkWidget* GtkToolkit::placed(WindowHandle control) {
    GtkControl* c = control_of_handle(control);
    return c ? c->placed : nullptr;
}

bool GtkToolkit::has_image(WindowHandle control) {
    GtkControl* c = control_of_handle(control);
    return c && GTK_IS_BUTTON(c->widget) && gtk_button_get_image(GTK_BUTTON(c->widget)) != nullptr;
}

bool GtkToolkit::is_minimized(WindowHandle dialog) {
    GtkDialogWindow* d = window_of_handle(dialog);
    GdkWindow* window = d ? gtk_widget_get_window(d->toplevel) : nullptr;
    return window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED);
}

}  // namespace bitmora
