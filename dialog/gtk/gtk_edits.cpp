// Entries: what the user types, pastes, cuts or deletes in a GtkEntry goes
// to the dialog manager as one change of its selection, and only the
// manager's replace_text changes the text. GtkEntry types over a selection
// in two steps (the deletion, then the insertion, each a change of its own)
// and does everything inside its own signals; so its deletion and
// insertion are held back and what they amount to is handed on once GTK
// has handled the event: one replacement, typed or pasted. GTK's input
// method keeps working: its preedit shows in the entry, and what it commits
// arrives as typed text.
#include <algorithm>
#include <cstring>

#include "dialog/ansi_text.h"
#include "dialog/gtk/gtk_handles.h"
#include "dialog/gtk/gtk_toolkit.h"

namespace bitmora {

namespace {

GtkEditable* editable_of(void* control) { return GTK_EDITABLE(control_of_native(control)->widget); }

Selection selection_of(GtkControl* edit) {
    Selection selection;
    g_object_get(edit->widget, "cursor-position", &selection.caret, "selection-bound", &selection.anchor, nullptr);
    return selection;
}

// Text that comes by the keyboard or the input method is typed; text that
// comes with a press, a drop or the primary selection's delivery is pasted.
bool typed_now() {
    GdkEvent* event = gtk_get_current_event();
    const bool typed = !event || event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE;
    if (event) gdk_event_free(event);
    return typed;
}

// Once GTK has handled its event, hand_on_all_edits runs; an edit that
// comes outside the program's dispatch (an input method's late commit)
// is handed on when the loop is next idle.
void hand_on_soon() {
    static guint source = 0;
    if (source) return;
    source = g_idle_add_full(G_PRIORITY_HIGH, +[](gpointer) -> gboolean {
        source = 0;
        hand_on_all_edits();
        return G_SOURCE_REMOVE;
    }, nullptr, nullptr);
}

void hold(GtkControl* edit, Selection range, std::string text, bool typed) {
    edit->edit_held = true;
    edit->held = range;
    edit->held_text = std::move(text);
    edit->held_typed = typed;
    hand_on_soon();
}

// A deletion by the user (the first half of typing over the selection, a
// cut, a word deleted with Ctrl+Backspace) held back. While the selection
// is what goes, it keeps its direction.
void on_delete_text(GtkEditable* editable, gint start, gint end, gpointer data) {
    auto* edit = static_cast<GtkControl*>(data);
    if (!reports(edit)) return;
    g_signal_stop_emission_by_name(editable, "delete-text");
    if (end < 0) end = gtk_entry_get_text_length(GTK_ENTRY(edit->widget));
    const Selection now = selection_of(edit);
    const bool selected = std::min(now.anchor, now.caret) == start && std::max(now.anchor, now.caret) == end;
    hold(edit, selected ? now : Selection{start, end}, {}, false);
}

// An insertion by the user: at GTK's place, or over what GTK deleted just
// before (it inserts at the caret's end of that range).
void on_insert_text(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data) {
    auto* edit = static_cast<GtkControl*>(data);
    if (!reports(edit)) return;
    g_signal_stop_emission_by_name(editable, "insert-text");
    if (length < 0) length = static_cast<gint>(std::strlen(text));
    const Selection& held = edit->held;
    const bool follows = edit->edit_held && (*position == held.anchor || *position == held.caret);
    std::string inserted = follows ? edit->held_text : std::string();
    inserted.append(text, static_cast<std::size_t>(length));
    hold(edit, follows ? held : Selection{*position, *position}, std::move(inserted), typed_now());
}

// Ctrl+V, Shift+Insert or the menu's Paste: the clipboard's text over the
// selection, as WM_PASTE.
void on_paste(GtkEntry* entry, gpointer data) {
    auto* edit = static_cast<GtkControl*>(data);
    if (!reports(edit)) return;
    g_signal_stop_emission_by_name(entry, "paste-clipboard");
    gchar* text = gtk_clipboard_wait_for_text(gtk_widget_get_clipboard(GTK_WIDGET(entry), GDK_SELECTION_CLIPBOARD));
    if (!text) return;
    hold(edit, selection_of(edit), text, false);
    g_free(text);
}

}  // namespace

void connect_entry(GtkControl* edit) {
    g_signal_connect(edit->widget, "delete-text", G_CALLBACK(on_delete_text), edit);
    g_signal_connect(edit->widget, "insert-text", G_CALLBACK(on_insert_text), edit);
    g_signal_connect(edit->widget, "paste-clipboard", G_CALLBACK(on_paste), edit);
}

void hand_on_edits(GtkDialogWindow* window) {
    for (std::size_t i = 0; i < window->controls.size() && window->alive; ++i) {
        GtkControl* edit = window->controls[i].get();
        if (!edit->edit_held) continue;
        edit->edit_held = false;
        // GTK has moved its caret meanwhile; the range is the one the user changed.
        gtk_editable_select_region(GTK_EDITABLE(edit->widget), edit->held.anchor, edit->held.caret);
        window->manager->user_edit(edit->control, ansi_from_utf8(edit->held_text), edit->held_typed);
    }
}

std::string GtkToolkit::edit_text(void* control) {
    return ansi_from_utf8(gtk_entry_get_text(GTK_ENTRY(control_of_native(control)->widget)));
}

Selection GtkToolkit::selection(void* control) { return selection_of(control_of_native(control)); }

void GtkToolkit::set_selection(void* control, Selection selection) {
    Telling telling(control_of_native(control)->owner);
    gtk_editable_select_region(editable_of(control), selection.anchor, selection.caret);
}

// The program's texts are ANSI, one byte a character, as the entry's
// characters are one each: what it shows is what the program reads.
void GtkToolkit::replace_text(void* control, int start, int end, const std::string& text) {
    Telling telling(control_of_native(control)->owner);
    GtkEditable* editable = editable_of(control);
    const std::string shown = utf8_from_ansi(text);
    gtk_editable_delete_text(editable, start, end);
    int position = start;
    gtk_editable_insert_text(editable, shown.c_str(), static_cast<gint>(shown.size()), &position);
    gtk_editable_set_position(editable, position);
}

}  // namespace bitmora
