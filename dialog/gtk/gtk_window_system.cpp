#include "dialog/gtk/gtk_window_system.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "dialog/ansi_text.h"
#include "dialog/dialog.h"
#include "resources/resource_ids.h"
#include "resources/template_bytes.h"

#ifndef BITMORA_ICON_DIR
#define BITMORA_ICON_DIR "/usr/share/bitmora/icons"
#endif

namespace bitmora {

namespace {

constexpr std::uint32_t STATIC_SUNKEN = 0x1000;      // SS_SUNKEN
constexpr std::uint32_t BUTTON_PUSH_LIKE = 0x1000;   // BS_PUSHLIKE
constexpr std::uint32_t BUTTON_FLAT = 0x8000;        // BS_FLAT
constexpr std::uint32_t EDIT_CENTER = 0x0001;        // ES_CENTER
constexpr int EDIT_TEXT_LIMIT = 30000;               // what typing and pasting may put into an edit


int mul_div(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

}  // namespace

// A window handle of this side: the dialog or one of its controls.
struct GtkHandle {
    enum Kind { dialog, control } handle_kind;
};

struct GtkControl : GtkHandle {
    GtkDialogWindow* owner = nullptr;
    int id = 0;
    ControlKind kind = ControlKind::other;
    std::uint32_t style = 0;
    GtkWidget* placed = nullptr;  // the widget in the GtkFixed
    GtkWidget* widget = nullptr;  // the widget that shows the text
    GtkWidget* focus = nullptr;   // the widget that holds the focus for it
    std::string text;             // what the control was given as its text, in ANSI (not for edits)
    std::string name;             // its accessible name, when its text is not one
    bool number = false;          // an edit that refuses typed characters that are not digits
};

struct GtkDialogWindow : GtkHandle {
    DialogRecord* record = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* fixed = nullptr;
    std::vector<std::unique_ptr<GtkControl>> controls;  // in template order
    GtkControl* focus = nullptr;             // the control with the focus, as the program has been told
    GtkControl* saved_focus = nullptr;       // kept while a message box has the activation
    GtkControl* keyboard_default = nullptr;  // a push button that the keyboard moved to
    bool alive = true;
    bool active = false;
    bool close_enabled = true;
    int writing = 0;               // inside a change that the program made, not the user
    bool replacing = false;        // inside the two steps of one replacement of the selection
    bool refitting = false;        // inserting what an edit holds of a typed text
    GtkGesture* press = nullptr;   // sees a press anywhere on the dialog before its controls do
    BaseUnits units;               // the template font's, at the desktop's resolution

    GtkControl* find(int id) {
        for (auto& control : controls)
            if (control->id == id) return control.get();
        return nullptr;
    }
    int index_of(const GtkControl* control) const {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i].get() == control) return static_cast<int>(i);
        return -1;
    }
};

namespace {

std::vector<GtkDialogWindow*> live_dialogs;
std::map<std::tuple<int, int, int>, GdkPixbuf*> icon_cache;  // icons live for the whole run

GtkDialogWindow* dialog_of(WindowHandle handle) {
    auto* h = static_cast<GtkHandle*>(handle);
    return h && h->handle_kind == GtkHandle::dialog ? static_cast<GtkDialogWindow*>(h) : nullptr;
}

GtkControl* control_of(WindowHandle handle) {
    auto* h = static_cast<GtkHandle*>(handle);
    return h && h->handle_kind == GtkHandle::control ? static_cast<GtkControl*>(h) : nullptr;
}

GtkControl* control_of_widget(GtkWidget* widget) {
    return widget ? static_cast<GtkControl*>(g_object_get_data(G_OBJECT(widget), "bitmora-control")) : nullptr;
}

bool is_edit(const GtkControl* c) { return c && c->kind == ControlKind::edit_box; }
bool is_radio(const GtkControl* c) { return c && c->kind == ControlKind::radio_button; }
bool is_push(const GtkControl* c) { return c && c->kind == ControlKind::push_button; }
bool is_default_push(const GtkControl* c) {
    return is_push(c) && (c->style & BUTTON_TYPE_MASK) == BUTTON_DEFAULT_PUSH;
}

bool can_take_focus(const GtkControl* c) {
    return (is_edit(c) || is_push(c) || is_radio(c)) && gtk_widget_get_sensitive(c->placed) &&
           gtk_widget_get_visible(c->placed);
}

// The dialog manager gives a checked radio button the tab stop of its group.
bool tab_stop_of(const GtkControl* c) {
    if (is_radio(c)) return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->widget));
    return (c->style & STYLE_TABSTOP) != 0;
}

void notify(GtkControl* c, Notification code) {
    GtkDialogWindow* d = c->owner;
    if (d->alive && d->record) dialog_window_command(*d->record, static_cast<std::uint16_t>(c->id), code);
}

void focus_on(GtkDialogWindow* d, GtkControl* c) {
    if (c) gtk_widget_grab_focus(c->focus);
    else gtk_window_set_focus(GTK_WINDOW(d->window), nullptr);
}

void select_all(GtkControl* edit) { gtk_editable_select_region(GTK_EDITABLE(edit->widget), 0, -1); }

void set_active(GtkDialogWindow* d, bool active) {
    if (!d->alive || active == d->active) return;
    d->active = active;
    if (active) {
        if (d->record) dialog_window_activate(*d->record, true);
        GtkControl* restore = d->saved_focus;
        d->saved_focus = nullptr;
        if (restore && d->alive) focus_on(d, restore);
    } else {
        d->saved_focus = d->focus;
        focus_on(d, nullptr);
        if (d->record) dialog_window_activate(*d->record, false);
    }
}

// What an edit holds of a text given to it: the program's texts are ANSI,
// so a character that the code page lacks is held as '?', as in an edit of
// the Windows program; and no more than `room` characters.
std::string held_text(std::string_view text, int room) {
    std::string held = utf8_from_ansi(ansi_from_utf8(text));
    if (g_utf8_strlen(held.c_str(), static_cast<gssize>(held.size())) > room)
        held.resize(static_cast<std::size_t>(g_utf8_offset_to_pointer(held.c_str(), room) - held.c_str()));
    return held;
}

// Room for more characters in an edit of `length` characters.
int room_beside(int length) { return std::max(0, EDIT_TEXT_LIMIT - length); }

// The text of an edit replaced between the selection's ends by one change,
// as typing over a selection or pasting does. As in the dialog manager's
// edit, that is a change even when the text comes out as it was, unless
// nothing was selected and nothing is inserted.
void replace_selection(GtkControl* edit, const std::string& text) {
    GtkDialogWindow* d = edit->owner;
    GtkEditable* editable = GTK_EDITABLE(edit->widget);
    int start = 0, end = 0;
    if (!gtk_editable_get_selection_bounds(editable, &start, &end)) start = end = gtk_editable_get_position(editable);
    const int kept = gtk_entry_get_text_length(GTK_ENTRY(edit->widget)) - (end - start);
    const std::string held = held_text(text, room_beside(kept));
    if (start == end && held.empty()) return;
    ++d->writing;
    d->replacing = true;
    gtk_editable_delete_text(editable, start, end);
    int position = start;
    gtk_editable_insert_text(editable, held.c_str(), static_cast<gint>(held.size()), &position);
    gtk_editable_set_position(editable, position);
    d->replacing = false;
    --d->writing;
    notify(edit, Notification::update);
    notify(edit, Notification::change);
}

// Signals of the widgets.

// The edits that the user's key in hand has changed. GtkEntry types over a
// selection in two steps, each reporting a change; the dialog manager's edit
// replaces the selection in one, so what a key changes is reported once,
// when GTK has handled the key. A write by the program reports at once.
std::vector<GtkControl*>* changed_by_key = nullptr;

void on_changed(GtkEditable*, gpointer data) {
    auto* c = static_cast<GtkControl*>(data);
    if (c->owner->replacing) return;
    if (changed_by_key && !c->owner->writing) {
        if (std::find(changed_by_key->begin(), changed_by_key->end(), c) == changed_by_key->end())
            changed_by_key->push_back(c);
        return;
    }
    notify(c, Notification::update);
    notify(c, Notification::change);
}

// Typing puts in what the edit holds of the characters (see held_text):
// a character that the code page lacks becomes '?', and typing stops at the
// edit's limit.
void on_insert_text(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data) {
    auto* c = static_cast<GtkControl*>(data);
    GtkDialogWindow* d = c->owner;
    if (d->writing || d->refitting) return;
    if (length < 0) length = static_cast<gint>(std::strlen(text));
    const std::string typed(text, static_cast<std::size_t>(length));
    const std::string held = held_text(typed, room_beside(gtk_entry_get_text_length(GTK_ENTRY(editable))));
    if (held == typed) return;
    g_signal_stop_emission_by_name(editable, "insert-text");
    if (held.empty()) return;
    // What it holds is still the user's typing, reported as such.
    d->refitting = true;
    gtk_editable_insert_text(editable, held.c_str(), static_cast<gint>(held.size()), position);
    d->refitting = false;
}

// A number edit refuses a typed character that is not a digit; pasting is not typing.
gboolean on_edit_key(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* c = static_cast<GtkControl*>(data);
    if (!c->number || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) return FALSE;
    gunichar character = gdk_keyval_to_unicode(event->keyval);
    if (character < 0x20 || character == 0x7F || (character >= '0' && character <= '9')) return FALSE;
    gtk_widget_error_bell(c->widget);
    return TRUE;
}

// Pasting is one change, made at once, like the dialog manager's WM_PASTE.
void on_paste(GtkEntry* entry, gpointer data) {
    auto* c = static_cast<GtkControl*>(data);
    g_signal_stop_emission_by_name(entry, "paste-clipboard");
    if (!gtk_editable_get_editable(GTK_EDITABLE(entry))) return;
    gchar* text = gtk_clipboard_wait_for_text(gtk_widget_get_clipboard(GTK_WIDGET(entry), GDK_SELECTION_CLIPBOARD));
    if (!text) return;
    std::string pasted(text);
    g_free(text);
    if (c->owner->alive) replace_selection(c, pasted);
}

void on_clicked(GtkButton*, gpointer data) {
    auto* c = static_cast<GtkControl*>(data);
    if (c->owner->writing) return;
    // A radio button that a click turned off (the one before it in its group) reports nothing.
    if (is_radio(c) && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->widget))) return;
    notify(c, Notification::clicked);
}

void on_set_focus(GtkWindow* window, GtkWidget*, gpointer data) {
    auto* d = static_cast<GtkDialogWindow*>(data);
    if (!d->alive) return;
    GtkControl* now = control_of_widget(gtk_window_get_focus(window));
    if (now == d->focus) return;
    GtkControl* losing = d->focus;
    d->focus = now;
    d->keyboard_default = nullptr;
    if (is_edit(losing)) notify(losing, Notification::kill_focus);
    if (is_edit(now) && d->focus == now) notify(now, Notification::set_focus);
}

// What the window manager offers in the caption: a dialog without a sizing
// border or a maximize box moves and minimizes, and closes while it may.
void set_window_functions(GtkDialogWindow* d) {
    GdkWindow* window = d->alive ? gtk_widget_get_window(d->window) : nullptr;
    if (!window) return;
    gdk_window_set_functions(window, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | (d->close_enabled ? GDK_FUNC_CLOSE : 0)));
}

void click_cancel(GtkDialogWindow* d) {
    if (GtkControl* cancel = d->find(CANCEL_ID)) notify(cancel, Notification::clicked);
}

// The close box asks; the dialog turns it into a click of CANCEL.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* d = static_cast<GtkDialogWindow*>(data);
    if (d->alive && d->close_enabled) click_cancel(d);
    return TRUE;
}

// The dialog manager's keyboard.

std::vector<int> group_around(GtkDialogWindow* d, int at) {
    const auto& controls = d->controls;
    return dialog_group(static_cast<int>(controls.size()), at,
                        [&](int i) { return (controls[static_cast<std::size_t>(i)]->style & STYLE_GROUP) != 0; });
}

void move_focus(GtkDialogWindow* d, bool backward) {
    const int count = static_cast<int>(d->controls.size());
    const int at = d->index_of(d->focus);
    for (int step = 1; step <= count; ++step) {
        int next = ((at < 0 ? (backward ? 0 : -1) : at) + (backward ? -step : step) + 2 * count) % count;
        GtkControl* candidate = d->controls[next].get();
        if (!tab_stop_of(candidate) || !can_take_focus(candidate)) continue;
        if (is_edit(candidate)) select_all(candidate);
        focus_on(d, candidate);
        if (is_push(candidate)) d->keyboard_default = candidate;
        return;
    }
}

// Arrows move within the focused control's group, round in a circle; a
// radio button reached is checked as if clicked.
void move_in_group(GtkDialogWindow* d, bool backward) {
    const int at = d->index_of(d->focus);
    if (at < 0) return;
    const std::vector<int> group = group_around(d, at);
    const int count = static_cast<int>(group.size());
    const int place = static_cast<int>(std::find(group.begin(), group.end(), at) - group.begin());
    for (int step = 1; step < count; ++step) {
        GtkControl* candidate = d->controls[group[(place + (backward ? -step : step) + count) % count]].get();
        // Any enabled control of the group, a text or a frame too, as in the dialog manager.
        if (!gtk_widget_get_sensitive(candidate->placed) || !gtk_widget_get_visible(candidate->placed)) continue;
        if (is_edit(candidate)) select_all(candidate);
        focus_on(d, candidate);
        if (is_radio(candidate)) {
            if (!gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(candidate->widget)))
                gtk_button_clicked(GTK_BUTTON(candidate->widget));
        } else if (is_push(candidate)) {
            d->keyboard_default = candidate;
        }
        return;
    }
}

// A one-line edit's arrows, as the dialog manager's edit control moves its
// caret: one character from the caret's end of the selection, Up as Left and
// Down as Right, the selection dropped unless Shift extends it.
void move_caret(GtkControl* edit, bool backward, bool extend) {
    GtkEditable* editable = GTK_EDITABLE(edit->widget);
    const int caret = gtk_editable_get_position(editable);
    int start = caret, end = caret;
    const bool selected = gtk_editable_get_selection_bounds(editable, &start, &end);
    const int anchor = selected ? (start == caret ? end : start) : caret;
    const int length = gtk_entry_get_text_length(GTK_ENTRY(edit->widget));
    const int next = backward ? std::max(caret - 1, 0) : std::min(caret + 1, length);
    gtk_editable_select_region(editable, extend ? anchor : next, next);
}

bool handle_dialog_key(GtkDialogWindow* d, const GdkEventKey& key);

// A key the dialog takes, as any key GTK handles, shows where the focus is.
bool dialog_key(GtkDialogWindow* d, const GdkEventKey& key) {
    if (!handle_dialog_key(d, key)) return false;
    if (d->alive) gtk_window_set_focus_visible(GTK_WINDOW(d->window), TRUE);
    return true;
}

bool handle_dialog_key(GtkDialogWindow* d, const GdkEventKey& key) {
    const bool shift = (key.state & GDK_SHIFT_MASK) != 0;
    const bool control = (key.state & GDK_CONTROL_MASK) != 0;
    const bool alt = (key.state & GDK_MOD1_MASK) != 0;
    GtkControl* focused = d->focus;
    switch (key.keyval) {
        case GDK_KEY_F4:
            if (!alt) return false;
            // Alt+F4 is Close from the window menu.
            if (d->close_enabled) click_cancel(d);
            return true;
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
        case GDK_KEY_KP_Tab:
            if (control || alt) return false;
            move_focus(d, shift || key.keyval == GDK_KEY_ISO_Left_Tab);
            return true;
        case GDK_KEY_Left:
        case GDK_KEY_Right:
        case GDK_KEY_KP_Left:
        case GDK_KEY_KP_Right:
        case GDK_KEY_Up:
        case GDK_KEY_Down:
        case GDK_KEY_KP_Up:
        case GDK_KEY_KP_Down: {
            const bool backward = key.keyval == GDK_KEY_Left || key.keyval == GDK_KEY_KP_Left ||
                                  key.keyval == GDK_KEY_Up || key.keyval == GDK_KEY_KP_Up;
            if (is_edit(focused)) {
                if (control || alt) return false;  // GTK's word moves
                move_caret(focused, backward, shift);
                return true;
            }
            move_in_group(d, backward);
            return true;
        }
        case GDK_KEY_Escape:
            click_cancel(d);
            return true;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter: {
            // The push button that the keyboard moved to, else the default one.
            GtkControl* target = is_push(focused) && focused == d->keyboard_default ? focused : nullptr;
            if (!target)
                for (auto& c : d->controls)
                    if (is_default_push(c.get())) target = c.get();
            if (target && gtk_widget_get_sensitive(target->placed)) notify(target, Notification::clicked);
            return true;
        }
        default: return false;
    }
}

void on_gdk_event(GdkEvent* event, gpointer) {
    if (bitmora::is_dialog_message(event)) return;
    if (event->type != GDK_KEY_PRESS) {
        gtk_main_do_event(event);
        return;
    }
    std::vector<GtkControl*> changed;
    std::vector<GtkControl*>* outer = std::exchange(changed_by_key, &changed);
    gtk_main_do_event(event);
    changed_by_key = outer;
    for (GtkControl* c : changed) {
        if (!c->owner->alive) continue;
        notify(c, Notification::update);
        notify(c, Notification::change);
    }
}

// The dialog's style: entries and buttons as compact as the template's 13
// and 14 dialog-unit heights, the texts in the dialog's font. Its lengths are
// pixels at 96 dpi, grown with the desktop's resolution as the controls are.
std::string dialog_css(const DialogFont& font, double resolution) {
    auto px = [resolution](int at_96) { return std::to_string(std::lround(at_96 * resolution / SCREEN_DPI)) + "px"; };
    return ".bitmora-dialog entry { min-height: 0; padding: 0 " + px(2) + "; }\n"
           ".bitmora-dialog button { min-height: 0; min-width: 0; padding: 0 " + px(1) + "; }\n"
           ".bitmora-dialog radiobutton { min-height: 0; padding: 0; }\n"
           ".bitmora-dialog radiobutton radio { min-width: " + px(10) + "; min-height: " + px(10) +
           "; margin: 0 " + px(3) + " 0 0; padding: 0; }\n"
           ".bitmora-dialog frame > label { padding: 0 " + px(2) + "; }\n"
           ".bitmora-dialog radio { -gtk-icon-source: none; }\n"
           ".bitmora-dialog radio:checked {\n"
           "  -gtk-icon-source: -gtk-recolor(url(\"resource:///org/gtk/libgtk/theme/Adwaita/assets/bullet-symbolic.symbolic.png\"));\n"
           "}\n"
           // The Windows program's colours (as Wine draws them): the dialog's
           // face, on which read-only and disabled edits show too, and a flat
           // push-like button framed by a grey line and a white one inside it,
           // its checked state a fine white and face pattern (here the two mixed).
           ".bitmora-dialog { background-color: rgb(245, 245, 245); }\n"
           ".bitmora-dialog entry.bitmora-read-only, .bitmora-dialog entry:disabled {\n"
           "  background-color: rgb(245, 245, 245); background-image: none;\n"
           "}\n"
           ".bitmora-dialog button.bitmora-flat {\n"
           "  border: " + px(1) + " solid rgb(158, 158, 158); border-radius: 0; box-shadow: inset 0 0 0 " + px(1) +
           " white;\n"
           "  background-color: rgb(245, 245, 245); background-image: none; text-shadow: none; -gtk-icon-shadow: none;\n"
           "}\n"
           ".bitmora-dialog button.bitmora-flat:checked { background-color: rgb(250, 250, 250); }\n"
           ".bitmora-dialog, .bitmora-dialog * { font-family: \"" + font.family + "\", sans-serif; font-size: " +
           std::to_string(font.pixel_size) + "px; }\n";
}

// One style for the program's dialogs, replaced when a dialog is made at
// another resolution.
void install_style(const std::string& css) {
    static GtkCssProvider* provider = nullptr;
    static std::string installed;
    if (provider && css == installed) return;
    if (!provider) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    installed = css;
}

std::string program_directory() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.find_last_of('/'));
}

// An icon file next to the program, in its icons folder, or in the install prefix.
std::string icon_path(const char* file) {
    const std::string here = program_directory();
    for (const std::string& folder : {here + "/icons", here, here + "/../share/bitmora/icons",
                                      std::string(BITMORA_ICON_DIR)}) {
        std::string path = folder + "/" + file;
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return {};
}

// The room of each static text of the template: its control's width, less
// the sunken edge's two lines. A text wider than that would be cut off (or,
// in GTK, widen its control).
constexpr int SUNKEN_EDGE = 2;

std::vector<TextRoom> text_rooms(const DialogTemplate& parsed, const BaseUnits& units) {
    std::vector<TextRoom> rooms;
    for (const TemplateControl& t : parsed.controls)
        if (control_kind(t) == ControlKind::static_text && !t.text.empty())
            rooms.push_back({t.text, units.x(t.width) - ((t.style & STATIC_SUNKEN) ? SUNKEN_EDGE : 0)});
    return rooms;
}

GtkControl* add_control(GtkDialogWindow* d, const TemplateControl& t, const BaseUnits& units, GtkWidget*& leader,
                        const std::map<int, std::string>& names) {
    auto c = std::make_unique<GtkControl>();
    c->handle_kind = GtkHandle::control;
    c->owner = d;
    c->id = t.id;
    c->kind = control_kind(t);
    c->style = t.style;
    c->text = t.text;
    const std::string shown = utf8_from_ansi(t.text);
    switch (c->kind) {
        case ControlKind::static_text: {
            c->widget = gtk_label_new(shown.c_str());
            gtk_label_set_xalign(GTK_LABEL(c->widget), 0.0f);
            gtk_label_set_yalign(GTK_LABEL(c->widget), 0.0f);
            // A label takes no focus; the box around it does.
            c->focus = c->placed = gtk_event_box_new();
            gtk_event_box_set_visible_window(GTK_EVENT_BOX(c->focus), FALSE);
            gtk_container_add(GTK_CONTAINER(c->focus), c->widget);
            gtk_widget_show(c->widget);
            if (t.style & STATIC_SUNKEN) {
                c->placed = gtk_frame_new(nullptr);
                gtk_frame_set_shadow_type(GTK_FRAME(c->placed), GTK_SHADOW_IN);
                gtk_container_add(GTK_CONTAINER(c->placed), c->focus);
                gtk_widget_show(c->focus);
            }
            break;
        }
        case ControlKind::group_box:
            c->widget = c->placed = gtk_frame_new(shown.c_str());
            break;
        case ControlKind::push_button:
            c->widget = c->placed = gtk_button_new_with_label(shown.c_str());
            g_signal_connect(c->widget, "clicked", G_CALLBACK(on_clicked), c.get());
            break;
        case ControlKind::radio_button:
            c->widget = c->placed = leader ? gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(leader), shown.c_str())
                                           : gtk_radio_button_new_with_label(nullptr, shown.c_str());
            if (!leader) leader = c->widget;
            if (t.style & BUTTON_PUSH_LIKE) gtk_toggle_button_set_mode(GTK_TOGGLE_BUTTON(c->widget), FALSE);
            if (t.style & BUTTON_FLAT) gtk_style_context_add_class(gtk_widget_get_style_context(c->widget), "bitmora-flat");
            g_signal_connect(c->widget, "clicked", G_CALLBACK(on_clicked), c.get());
            break;
        case ControlKind::edit_box:
            c->widget = c->placed = gtk_entry_new();
            c->text.clear();
            c->number = (t.style & EDIT_NUMBER) != 0;
            gtk_entry_set_width_chars(GTK_ENTRY(c->widget), 0);
            gtk_editable_set_editable(GTK_EDITABLE(c->widget), (t.style & EDIT_READ_ONLY) == 0);
            // (GTK 3's own read-only style class is not set on such an entry.)
            if (t.style & EDIT_READ_ONLY)
                gtk_style_context_add_class(gtk_widget_get_style_context(c->widget), "bitmora-read-only");
            if (t.style & EDIT_CENTER) gtk_entry_set_alignment(GTK_ENTRY(c->widget), 0.5f);
            if (c->number) gtk_entry_set_input_purpose(GTK_ENTRY(c->widget), GTK_INPUT_PURPOSE_DIGITS);
            g_signal_connect(c->widget, "changed", G_CALLBACK(on_changed), c.get());
            g_signal_connect(c->widget, "insert-text", G_CALLBACK(on_insert_text), c.get());
            g_signal_connect(c->widget, "key-press-event", G_CALLBACK(on_edit_key), c.get());
            g_signal_connect(c->widget, "paste-clipboard", G_CALLBACK(on_paste), c.get());
            break;
        case ControlKind::other:
            c->widget = c->placed = gtk_label_new(nullptr);
            break;
    }
    if (!c->focus) c->focus = c->widget;
    g_object_set_data(G_OBJECT(c->focus), "bitmora-control", c.get());
    // The dialog manager's arrow keys can give the focus to a text or a frame.
    gtk_widget_set_can_focus(c->focus, TRUE);
    auto name = names.find(t.id);
    if (name != names.end()) {
        c->name = name->second;
        atk_object_set_name(gtk_widget_get_accessible(c->widget), c->name.c_str());
    }
    gtk_widget_set_size_request(c->placed, units.x(t.width), units.y(t.height));
    gtk_fixed_put(GTK_FIXED(d->fixed), c->placed, units.x(t.x), units.y(t.y));
    if (t.style & STYLE_DISABLED) gtk_widget_set_sensitive(c->placed, FALSE);
    if (t.style & STYLE_VISIBLE) gtk_widget_show(c->placed);
    d->controls.push_back(std::move(c));
    return d->controls.back().get();
}

}  // namespace

int BaseUnits::x(int dialog_units) const { return mul_div(dialog_units, width, 4); }
int BaseUnits::y(int dialog_units) const { return mul_div(dialog_units, height, 8); }

namespace {

// A text's size in pixels in a font at a pixel size.
struct TextSize {
    int width = 0;
    int height = 0;
};

TextSize measure_text(PangoContext* context, const std::string& families, int pixel_size, const std::string& text) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.c_str());
    pango_font_description_set_absolute_size(description, pixel_size * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text.c_str(), -1);
    TextSize size;
    pango_layout_get_pixel_size(layout, &size.width, &size.height);
    g_object_unref(layout);
    pango_font_description_free(description);
    return size;
}

// A font at a pixel size as the dialog manager measures it: the width of
// the 52 letters and the line's height (the font's ascent and descent, as
// tmHeight).
TextSize measure_font(PangoContext* context, const std::string& families, int pixel_size) {
    return measure_text(context, families, pixel_size, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

// Base units from a measure: the letters' average width, rounded, and the height.
BaseUnits measured_units(PangoContext* context, const std::string& families, int pixel_size) {
    const TextSize measure = measure_font(context, families, pixel_size);
    BaseUnits units;
    if (measure.width > 0) units.width = (measure.width + 26) / 52;
    if (measure.height > 0) units.height = measure.height;
    return units;
}

bool is_installed(PangoContext* context, const std::string& family) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_context_list_families(context, &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
    g_free(families);
    return found;
}

// The families that can draw the texts, in order: the template's font, then
// Liberation Sans (Arial's metrics) and DejaVu Sans.
std::vector<std::string> installed_families(PangoContext* context, const std::string& font) {
    std::vector<std::string> found;
    for (const std::string& family : {font, std::string("Liberation Sans"), std::string("DejaVu Sans")})
        if (is_installed(context, family)) found.push_back(family);
    return found;
}

}  // namespace

double desktop_resolution() {
    GdkScreen* screen = gdk_screen_get_default();
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1;
    return resolution > 0 ? resolution : SCREEN_DPI;
}

int font_pixel_size(int point_size, double resolution) {
    return static_cast<int>(std::lround(point_size * resolution / 72));
}

bool is_shell_font(const std::string& font) {
    return g_ascii_strcasecmp(font.c_str(), "MS Shell Dlg") == 0 || g_ascii_strcasecmp(font.c_str(), "MS Shell Dlg 2") == 0;
}

BaseUnits base_units_of(PangoContext* context, const std::string& font, int point_size, double resolution) {
    const int pixel_size = font_pixel_size(point_size, resolution);
    if (!is_shell_font(font)) return measured_units(context, font + ",sans-serif", pixel_size);
    // Windows' units for the shell font at 8 points and 96 dpi, grown as the
    // font that draws the texts grows from that size to this one.
    constexpr int SHELL_POINTS = 8;
    constexpr BaseUnits SHELL_UNITS{6, 13};
    const int shell_size = font_pixel_size(SHELL_POINTS, SCREEN_DPI);
    const std::vector<std::string> families = installed_families(context, font);
    if (pixel_size == shell_size || families.empty()) return SHELL_UNITS;
    const TextSize at_shell_size = measure_font(context, families.front(), shell_size);
    const TextSize here = measure_font(context, families.front(), pixel_size);
    if (at_shell_size.width <= 0 || at_shell_size.height <= 0) return SHELL_UNITS;
    return BaseUnits{mul_div(SHELL_UNITS.width, here.width, at_shell_size.width),
                     mul_div(SHELL_UNITS.height, here.height, at_shell_size.height)};
}

DialogFont dialog_font(PangoContext* context, const std::string& font, int point_size, const BaseUnits& units,
                       double resolution, const std::vector<TextRoom>& texts) {
    const int largest = font_pixel_size(point_size, resolution);
    auto texts_fit = [&](const std::string& family, int size) {
        return std::all_of(texts.begin(), texts.end(), [&](const TextRoom& room) {
            return measure_text(context, family, size, room.text).width <= room.width;
        });
    };
    for (const std::string& family : installed_families(context, font))
        for (int size = largest; size >= largest * 3 / 4; --size) {
            const BaseUnits has = measured_units(context, family, size);
            if (has.width <= units.width && has.height <= units.height && texts_fit(family, size)) return {family, size};
        }
    return {"sans-serif", largest};
}

GtkWindowSystem::GtkWindowSystem() = default;
GtkWindowSystem::~GtkWindowSystem() = default;

void GtkWindowSystem::free_destroyed() {
    dialogs_.erase(std::remove_if(dialogs_.begin(), dialogs_.end(), [](const auto& d) { return !d->alive; }),
                   dialogs_.end());
}

void GtkWindowSystem::init_common_controls() {}

bool GtkWindowSystem::find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) {
    if (id != IDD_MAIN) return false;
    bytes = dialog_template_bytes(size);
    return bytes != nullptr && size > 0;
}

void GtkWindowSystem::add_icon(int id, std::string file) { icon_files_[id] = std::move(file); }
void GtkWindowSystem::name_control(int id, std::string name) { control_names_[id] = std::move(name); }

int GtkWindowSystem::small_icon_width() { return 16; }
int GtkWindowSystem::small_icon_height() { return 16; }

IconHandle GtkWindowSystem::load_icon(int id, int width, int height) {
    auto key = std::make_tuple(id, width, height);
    auto cached = icon_cache.find(key);
    if (cached != icon_cache.end()) return cached->second;
    auto file = icon_files_.find(id);
    if (file == icon_files_.end()) return nullptr;
    std::string path = icon_path(file->second.c_str());
    if (path.empty()) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_scale(path.c_str(), width, height, FALSE, nullptr);
    if (pixbuf) icon_cache[key] = pixbuf;
    return pixbuf;
}

WindowHandle GtkWindowSystem::create_dialog(const DialogTemplate&, DialogRecord& record) {
    const int id = record.dialog_id;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    DialogTemplate parsed;
    if (!find_dialog_template(id, bytes, size) || !parse_dialog_template(bytes, size, parsed)) return nullptr;
    free_destroyed();

    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        // The program's loop hands every event to the dialog first.
        gdk_event_handler_set(on_gdk_event, nullptr, nullptr);
        // The dialog manager selects an edit's text only when Tab moves there.
        g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
    }
    // The dialog grows with the desktop's text size, as a dialog on Windows
    // grows with the system's dpi.
    const double resolution = desktop_resolution();
    PangoContext* pango = gdk_pango_context_get();
    const BaseUnits units = base_units_of(pango, parsed.font, parsed.point_size, resolution);
    install_style(dialog_css(dialog_font(pango, parsed.font, parsed.point_size, units, resolution, text_rooms(parsed, units)),
                             resolution));
    g_object_unref(pango);

    auto d = std::make_unique<GtkDialogWindow>();
    d->handle_kind = GtkHandle::dialog;
    d->units = units;
    d->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(d->window);
    gtk_window_set_title(GTK_WINDOW(d->window), utf8_from_ansi(parsed.caption).c_str());
    gtk_window_set_resizable(GTK_WINDOW(d->window), FALSE);
    gtk_style_context_add_class(gtk_widget_get_style_context(d->window), "bitmora-dialog");
    d->fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(d->window), d->fixed);
    gtk_widget_show(d->fixed);

    gtk_widget_set_size_request(d->fixed, units.x(parsed.width), units.y(parsed.height));
    // The template's position is the client area's, not the frame's that
    // the window manager puts around it.
    gtk_window_set_gravity(GTK_WINDOW(d->window), GDK_GRAVITY_STATIC);
    gtk_window_move(GTK_WINDOW(d->window), units.x(parsed.x), units.y(parsed.y));

    // Radio groups as the layer reads them: from a radio button met while no
    // group is open to the next control that starts a group.
    GtkWidget* leader = nullptr;
    for (const TemplateControl& t : parsed.controls) {
        if (leader && (t.style & STYLE_GROUP)) leader = nullptr;
        add_control(d.get(), t, units, leader, control_names_);
    }
    for (auto& c : d->controls)
        if (is_default_push(c.get())) {
            gtk_widget_set_can_default(c->widget, TRUE);
            gtk_window_set_default(GTK_WINDOW(d->window), c->widget);
        }

    g_signal_connect(d->window, "delete-event", G_CALLBACK(on_delete), d.get());
    g_signal_connect_swapped(d->window, "realize", G_CALLBACK(set_window_functions), d.get());
    // A press anywhere on the dialog while a box has the activation brings
    // the dialog back first, before the control under the pointer acts.
    d->press = gtk_gesture_multi_press_new(d->window);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(d->press), GTK_PHASE_CAPTURE);
    g_signal_connect_swapped(d->press, "pressed", G_CALLBACK(+[](GtkDialogWindow* dialog) {
                                 GtkWindowSystem::activate_by_click(dialog);
                             }),
                             d.get());
    g_signal_connect_after(d->window, "set-focus", G_CALLBACK(on_set_focus), d.get());

    GtkDialogWindow* dialog = d.get();
    live_dialogs.push_back(dialog);
    dialog->record = &record;
    dialogs_.push_back(std::move(d));
    dialog_window_init(record, dialog);
    if (!dialog->alive) return nullptr;  // destroyed while being initialised

    // The first tab stop takes the focus, as when the init handler answers TRUE.
    for (auto& c : dialog->controls)
        if (tab_stop_of(c.get()) && can_take_focus(c.get())) {
            if (is_edit(c.get())) select_all(c.get());
            focus_on(dialog, c.get());
            break;
        }
    if (parsed.style & STYLE_VISIBLE) set_active(dialog, true);
    return dialog;
}

void GtkWindowSystem::show_window(WindowHandle window, ShowState state) {
    GtkDialogWindow* d = dialog_of(window);
    if (!d || !d->alive) return;
    GtkWindow* w = GTK_WINDOW(d->window);
    switch (state) {
        case ShowState::hidden: gtk_widget_hide(d->window); return;
        case ShowState::minimized:
        case ShowState::minimized_no_activate:
            gtk_window_iconify(w);
            if (state == ShowState::minimized_no_activate) gtk_window_set_focus_on_map(w, FALSE);
            gtk_widget_show(d->window);
            break;
        case ShowState::maximized:
            gtk_window_maximize(w);
            gtk_window_present(w);
            break;
        case ShowState::no_activate:
            gtk_window_set_focus_on_map(w, FALSE);
            gtk_widget_show(d->window);
            break;
        case ShowState::normal: gtk_window_present(w); break;
    }
    if (state == ShowState::normal || state == ShowState::minimized || state == ShowState::maximized)
        set_active(d, true);
}

void GtkWindowSystem::destroy_window(WindowHandle window) {
    GtkDialogWindow* d = dialog_of(window);
    if (!d || !d->alive) return;
    if (d->active) {
        d->active = false;
        if (d->record) dialog_window_activate(*d->record, false);
    }
    GtkControl* losing = d->focus;
    d->focus = nullptr;
    d->saved_focus = nullptr;
    if (is_edit(losing)) notify(losing, Notification::kill_focus);
    if (d->record) dialog_window_destroy(*d->record);
    d->alive = false;
    d->record = nullptr;
    live_dialogs.erase(std::remove(live_dialogs.begin(), live_dialogs.end(), d), live_dialogs.end());
    if (d->press) g_object_unref(d->press);
    d->press = nullptr;
    gtk_widget_destroy(d->window);
    g_object_unref(d->window);
}

// The program's texts are ANSI; GTK's are UTF-8.
void GtkWindowSystem::set_window_text(WindowHandle window, const std::string& text) {
    const std::string shown = utf8_from_ansi(text);
    if (GtkDialogWindow* d = dialog_of(window)) {
        gtk_window_set_title(GTK_WINDOW(d->window), shown.c_str());
        return;
    }
    GtkControl* c = control_of(window);
    if (!c) return;
    GtkDialogWindow* d = c->owner;
    switch (c->kind) {
        case ControlKind::edit_box:
            ++d->writing;
            // The dialog manager reports every text it is given, the same one too.
            if (shown == gtk_entry_get_text(GTK_ENTRY(c->widget))) {
                gtk_editable_set_position(GTK_EDITABLE(c->widget), 0);
                notify(c, Notification::update);
                notify(c, Notification::change);
            } else {
                gtk_entry_set_text(GTK_ENTRY(c->widget), shown.c_str());
                gtk_editable_set_position(GTK_EDITABLE(c->widget), 0);
            }
            --d->writing;
            return;
        case ControlKind::static_text:
        case ControlKind::other: gtk_label_set_text(GTK_LABEL(c->widget), shown.c_str()); break;
        case ControlKind::group_box: gtk_frame_set_label(GTK_FRAME(c->widget), shown.c_str()); break;
        case ControlKind::push_button:
        case ControlKind::radio_button:
            if (!gtk_button_get_image(GTK_BUTTON(c->widget)))
                gtk_button_set_label(GTK_BUTTON(c->widget), shown.c_str());
            else if (c->name.empty())
                atk_object_set_name(gtk_widget_get_accessible(c->widget), shown.c_str());
            break;
    }
    c->text = text;
}

void GtkWindowSystem::set_caption_icon(WindowHandle dialog, IconHandle icon) {
    GtkDialogWindow* d = dialog_of(dialog);
    if (d && icon) gtk_window_set_icon(GTK_WINDOW(d->window), static_cast<GdkPixbuf*>(icon));
}

void GtkWindowSystem::set_button_image(WindowHandle dialog, int id, IconHandle icon) {
    GtkDialogWindow* d = dialog_of(dialog);
    GtkControl* c = d ? d->find(id) : nullptr;
    if (!c || !icon || !(is_push(c) || is_radio(c))) return;
    // An icon button shows its icon alone; its text becomes its accessible
    // name, unless it has a name of its own.
    gtk_button_set_image(GTK_BUTTON(c->widget), gtk_image_new_from_pixbuf(static_cast<GdkPixbuf*>(icon)));
    gtk_button_set_always_show_image(GTK_BUTTON(c->widget), TRUE);
    gtk_button_set_label(GTK_BUTTON(c->widget), nullptr);
    const std::string name = c->name.empty() ? utf8_from_ansi(c->text) : c->name;
    atk_object_set_name(gtk_widget_get_accessible(c->widget), name.c_str());
}

void GtkWindowSystem::enable_close_item(WindowHandle dialog, bool enabled) {
    GtkDialogWindow* d = dialog_of(dialog);
    if (!d) return;
    d->close_enabled = enabled;
    gtk_window_set_deletable(GTK_WINDOW(d->window), enabled);
    set_window_functions(d);  // GTK's own functions would offer maximizing again
}

WindowHandle GtkWindowSystem::control(WindowHandle dialog, int id) {
    GtkDialogWindow* d = dialog_of(dialog);
    return d && d->alive ? d->find(id) : nullptr;
}

std::string GtkWindowSystem::window_text(WindowHandle control) {
    if (GtkDialogWindow* d = dialog_of(control)) return ansi_from_utf8(gtk_window_get_title(GTK_WINDOW(d->window)));
    GtkControl* c = control_of(control);
    if (!c) return {};
    if (is_edit(c)) return ansi_from_utf8(gtk_entry_get_text(GTK_ENTRY(c->widget)));
    return c->text;
}

bool GtkWindowSystem::is_enabled(WindowHandle control) {
    GtkControl* c = control_of(control);
    return c && gtk_widget_get_sensitive(c->placed);
}

void GtkWindowSystem::enable(WindowHandle control, bool enabled) {
    GtkControl* c = control_of(control);
    if (!c) return;
    GtkDialogWindow* d = c->owner;
    // A disabled control cannot keep the focus.
    if (!enabled && d->focus == c) focus_on(d, nullptr);
    if (!enabled && d->saved_focus == c) d->saved_focus = nullptr;
    gtk_widget_set_sensitive(c->placed, enabled);
}

bool GtkWindowSystem::is_checked(WindowHandle control) {
    GtkControl* c = control_of(control);
    return c && GTK_IS_TOGGLE_BUTTON(c->widget) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->widget));
}

void GtkWindowSystem::set_checked(WindowHandle control, bool checked) {
    GtkControl* c = control_of(control);
    if (!c || !GTK_IS_TOGGLE_BUTTON(c->widget)) return;
    // GTK keeps one radio button of a group on: turning the checked one off
    // waits for another to be turned on, which the layer does in the same flush.
    ++c->owner->writing;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->widget), checked);
    --c->owner->writing;
}

int GtkWindowSystem::selection_end(WindowHandle control) {
    GtkControl* c = control_of(control);
    if (!is_edit(c)) return 0;
    int start = 0, end = 0;
    if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(c->widget), &start, &end))
        return gtk_editable_get_position(GTK_EDITABLE(c->widget));
    return std::max(start, end);
}

void GtkWindowSystem::set_selection(WindowHandle control, int start, int end) {
    GtkControl* c = control_of(control);
    if (is_edit(c)) gtk_editable_select_region(GTK_EDITABLE(c->widget), start, end);
}

int GtkWindowSystem::run_message_loop() {
    while (!quit_posted_) g_main_context_iteration(nullptr, TRUE);
    quit_posted_ = false;
    return quit_code_;
}

void GtkWindowSystem::dispatch(GdkEvent* event) { on_gdk_event(event, nullptr); }

bool GtkWindowSystem::is_dialog_message(WindowHandle dialog, void* message) {
    GtkDialogWindow* d = dialog_of(dialog);
    auto* event = static_cast<GdkEvent*>(message);
    if (!d || !d->alive || !event || event->type != GDK_KEY_PRESS) return false;
    GdkWindow* own = gtk_widget_get_window(d->window);
    if (!own || !event->key.window || gdk_window_get_toplevel(event->key.window) != own) return false;
    return dialog_key(d, event->key);
}

void GtkWindowSystem::post_quit(int code) {
    quit_posted_ = true;
    quit_code_ = code;
    g_main_context_wakeup(nullptr);
}

void GtkWindowSystem::message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    GtkMessageType type = icon == BoxIcon::warning ? GTK_MESSAGE_WARNING
                          : icon == BoxIcon::error ? GTK_MESSAGE_ERROR
                                                   : GTK_MESSAGE_OTHER;
    // No owner: the dialog keeps working while the box is open.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), type, GTK_BUTTONS_OK, "%s",
                                            utf8_from_ansi(text).c_str());
    gtk_window_set_modal(GTK_WINDOW(box), mode == BoxMode::task_modal);
    // GTK's message dialogs no longer show their kind; the box shows it as
    // the dialog manager's does, beside the text, and stands in the middle
    // of the screen.
    if (icon != BoxIcon::none) {
        // The coloured icon where the theme has one, else its outline.
        std::string name = icon == BoxIcon::warning ? "dialog-warning" : "dialog-error";
        if (!gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), name.c_str())) name += "-symbolic";
        GtkWidget* image = gtk_image_new_from_icon_name(name.c_str(), GTK_ICON_SIZE_DIALOG);
        gtk_widget_show(image);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(box), image);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(GTK_WINDOW(box), GDK_WINDOW_TYPE_HINT_DIALOG);
    // Its caption is its title, and what a screen reader announces (GTK
    // would name it after its kind: "Warning").
    const std::string title = utf8_from_ansi(caption);
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());
    atk_object_set_name(gtk_widget_get_accessible(box), title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
    if (mode == BoxMode::task_modal) gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    g_object_ref_sink(box);
    // A window group of its own: the window manager would keep a dialog of
    // the program's group above its other windows, as if the dialog owned
    // the box; without an owner, a press on the dialog brings it forward.
    gtk_widget_realize(box);
    gdk_window_set_group(gtk_widget_get_window(box), gtk_widget_get_window(box));

    // The box takes the activation, and with it the focus.
    std::vector<GtkDialogWindow*> deactivated;
    for (GtkDialogWindow* d : std::vector<GtkDialogWindow*>(live_dialogs))
        if (d->alive && d->active) {
            set_active(d, false);
            deactivated.push_back(d);
        }

    bool closed = false;
    auto answered = +[](GtkDialog*, gint, gpointer flag) { *static_cast<bool*>(flag) = true; };
    auto gone = +[](GtkWidget*, gpointer flag) { *static_cast<bool*>(flag) = true; };
    gulong response = g_signal_connect(box, "response", G_CALLBACK(answered), &closed);
    gulong destroyed = g_signal_connect(box, "destroy", G_CALLBACK(gone), &closed);
    gtk_window_present(GTK_WINDOW(box));
    // The box's own loop, which a quit ends too (the dialog was closed while
    // the box was open): the quit stays posted for the loop around it, and
    // the box closes, as MessageBox's loop does.
    while (!closed && !quit_posted_) g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(box, response);
    g_signal_handler_disconnect(box, destroyed);
    gtk_widget_destroy(box);
    g_object_unref(box);

    // Closing it gives the activation back, and with it the focus.
    for (GtkDialogWindow* d : live_dialogs)
        if (d->alive && !d->active) {
            set_active(d, true);
            gtk_window_present(GTK_WINDOW(d->window));
        }
}

bool GtkWindowSystem::is_active(WindowHandle dialog) {
    GtkDialogWindow* d = dialog_of(dialog);
    return d && d->alive && d->active;
}

void GtkWindowSystem::activate_by_click(WindowHandle dialog) {
    // As in the dialog manager: the dialog comes to the top and is active
    // again, its focus comes back, and the box stays open; when the box
    // closes later the activation stays where it is.
    GtkDialogWindow* d = dialog_of(dialog);
    if (!d || !d->alive || d->active) return;
    set_active(d, true);
    gtk_window_present(GTK_WINDOW(d->window));
}

void GtkWindowSystem::exit_process(int code) {
    std::fflush(nullptr);
    _exit(code);
}

GtkWidget* GtkWindowSystem::toplevel(WindowHandle dialog) {
    GtkDialogWindow* d = dialog_of(dialog);
    return d && d->alive ? d->window : nullptr;
}

GtkWidget* GtkWindowSystem::widget(WindowHandle control) {
    GtkControl* c = control_of(control);
    return c ? c->widget : nullptr;
}

GtkWidget* GtkWindowSystem::placed(WindowHandle control) {
    GtkControl* c = control_of(control);
    return c ? c->placed : nullptr;
}

int GtkWindowSystem::control_id(WindowHandle control) {
    GtkControl* c = control_of(control);
    return c ? c->id : 0;
}

bool GtkWindowSystem::has_tab_stop(WindowHandle control) {
    GtkControl* c = control_of(control);
    return c && tab_stop_of(c);
}

bool GtkWindowSystem::has_image(WindowHandle control) {
    GtkControl* c = control_of(control);
    return c && GTK_IS_BUTTON(c->widget) && gtk_button_get_image(GTK_BUTTON(c->widget)) != nullptr;
}

WindowHandle GtkWindowSystem::focused_control(WindowHandle dialog) {
    GtkDialogWindow* d = dialog_of(dialog);
    return d && d->alive ? d->focus : nullptr;
}

BaseUnits GtkWindowSystem::base_units(WindowHandle dialog) {
    GtkDialogWindow* d = dialog_of(dialog);
    return d ? d->units : BaseUnits{};
}

bool GtkWindowSystem::is_minimized(WindowHandle dialog) {
    GtkDialogWindow* d = dialog_of(dialog);
    if (!d || !d->alive) return false;
    GdkWindow* window = gtk_widget_get_window(d->window);
    return window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED);
}

}  // namespace bitmora
