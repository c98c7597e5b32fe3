#include "dialog/dialog.h"

#include <algorithm>
#include <cstdlib>

#include "dialog/dialog_template.h"

namespace bitmora {

namespace {

// Process-wide: the dialog whose message is being handled (saved and
// restored around each message, so nested messages mark their own), and the
// active modeless dialog that is_dialog_message hands messages to.
DialogRecord* handling_dialog = nullptr;
// Points at a record the caller owns, so that record must stay at its address while its window is
// active. Deactivation, destruction and unload_dialog each clear the pointer.
DialogRecord* active_dialog = nullptr;

// Restoring in the destructor covers the early returns of the message functions too. If a handler
// for dialog A causes a message for dialog B, B is marked during that message and A again
// afterwards. A copy would restore the pointer a second time, so copying is ruled out.
class HandlingMark {
public:
    explicit HandlingMark(DialogRecord& dialog) : saved_(handling_dialog) { handling_dialog = &dialog; }
    ~HandlingMark() { handling_dialog = saved_; }
    HandlingMark(const HandlingMark&) = delete;
    HandlingMark& operator=(const HandlingMark&) = delete;

private:
    DialogRecord* saved_;
};

// Only the lowest bit decides: TRUE_VALUE (-1) and 1 count as true, while 0 and 2 count as false.
bool bit0(std::int32_t value) { return (value & 1) != 0; }
std::int32_t logical(bool value) { return value ? TRUE_VALUE : FALSE_VALUE; }

// Trims blanks at the end only, so "ab  " becomes "ab" and a text of nothing but blanks becomes
// empty. Leading blanks and other white space stay.
std::string without_trailing_blanks(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// The first entry with the id, unless the id is a duplicate.
ControlEntry* find_entry(DialogRecord& dialog, std::int32_t id) {
    for (ControlEntry& entry : dialog.controls)
        if (entry.id == id) return entry.duplicate ? nullptr : &entry;
    return nullptr;
}

bool has_text(ControlKind kind) { return kind != ControlKind::other; }
bool has_caption(ControlKind kind) { return has_text(kind) && kind != ControlKind::edit_box; }

// Copies the window's state into the entry and overwrites what was stored, so callers decide
// whether an unsent write may be lost. When the control cannot be found, the stored values stay as
// they are.
void refresh_entry(DialogRecord& dialog, ControlEntry& entry) {
    WindowSystem& ws = window_system();
    WindowHandle control = ws.control(dialog.window, entry.id);
    if (!control) return;
    entry.text = ws.window_text(control);
    entry.enabled = ws.is_enabled(control);
    if (entry.kind == ControlKind::radio_button) entry.checked = ws.is_checked(control);
    if (entry.kind == ControlKind::edit_box) entry.caret = ws.selection_end(control);
}

// Before a read or a write: what the window shows, unless the program changed
// the entry and the change has not reached the window yet.
void refresh_unless_changed(DialogRecord& dialog, ControlEntry& entry) {
    if (dialog.window && !entry.changed) refresh_entry(dialog, entry);
}

// The entry that a get or set addresses with `index`, refreshed as above;
// null when no entry has the id, or the index does not suit its kind.
ControlEntry* text_entry(DialogRecord& dialog, std::int32_t id, std::int32_t index) {
    ControlEntry* entry = find_entry(dialog, id);
    if (!entry) return nullptr;
    // An edit box takes INDEX_STATE for its text where captioned controls take INDEX_TITLE;
    // INDEX_DEFAULT suits both. The check comes before the refresh, so a refused index leaves the
    // entry untouched.
    bool valid = (index == INDEX_DEFAULT && has_text(entry->kind)) ||
                 (index == INDEX_TITLE && has_caption(entry->kind)) ||
                 (index == INDEX_STATE && entry->kind == ControlKind::edit_box);
    if (!valid) return nullptr;
    refresh_unless_changed(dialog, *entry);
    return entry;
}

ControlEntry* int_entry(DialogRecord& dialog, std::int32_t id, std::int32_t index) {
    ControlEntry* entry = find_entry(dialog, id);
    if (!entry || entry->kind != ControlKind::edit_box) return nullptr;
    // INDEX_DEFAULT passes as a second name for the text length: set_int and get_int test only for
    // INDEX_CARET and treat whatever else gets through here as the length.
    if (index != INDEX_DEFAULT && index != INDEX_TEXT_LENGTH && index != INDEX_CARET) return nullptr;
    refresh_unless_changed(dialog, *entry);
    return entry;
}

// A flag is a radio button's check (`checks`) or any control's enabled state.
ControlEntry* flag_entry(DialogRecord& dialog, std::int32_t id, std::int32_t index, bool& checks) {
    ControlEntry* entry = find_entry(dialog, id);
    if (!entry || entry->kind == ControlKind::other) return nullptr;
    bool radio = entry->kind == ControlKind::radio_button;
    // For a radio button INDEX_DEFAULT means the check, so its enabled state is reached only with
    // INDEX_ENABLE. For the other kinds INDEX_DEFAULT means the enabled state and INDEX_STATE is
    // refused.
    checks = radio && (index == INDEX_DEFAULT || index == INDEX_STATE);
    bool enables = index == INDEX_ENABLE || (index == INDEX_DEFAULT && !radio);
    if (!checks && !enables) return nullptr;
    refresh_unless_changed(dialog, *entry);
    return entry;
}

void write_entry(DialogRecord& dialog, const ControlEntry& entry) {
    WindowSystem& ws = window_system();
    WindowHandle control = ws.control(dialog.window, entry.id);
    if (!control || entry.kind == ControlKind::other) return;
    ws.set_window_text(control, entry.text);
    ws.enable(control, entry.enabled);
    // The window's close item follows the cancel button, so that both ways of dismissing the
    // dialog are available or blocked together.
    if (entry.kind == ControlKind::push_button && entry.id == CANCEL_ID) ws.enable_close_item(dialog.window, entry.enabled);
    if (entry.kind == ControlKind::radio_button) ws.set_checked(control, entry.checked);
    // Comes after the text, because the caret position refers to the new text. Passing the same
    // position twice leaves nothing selected.
    if (entry.kind == ControlKind::edit_box) ws.set_selection(control, entry.caret, entry.caret);
}

// Marks a write and sends it to the window at once unless a message of this
// dialog is being handled, when it waits for the end of that message.
std::int32_t finish_write(DialogRecord& dialog, ControlEntry& entry) {
    entry.changed = true;
    dialog.pending = true;
    // Only the innermost message counts: if a handler of dialog B writes to dialog A, A is flushed
    // at once, even when A's own message is still being handled further out.
    if (dialog.window && handling_dialog != &dialog) flush_dialog(dialog);
    return TRUE_VALUE;
}

void call(Handler handler, DialogRecord& dialog, const std::int32_t& id, std::int32_t event) {
    if (handler) handler(dialog, id, event);
}

// Ends a message. The window is tested again because the handler may have closed the dialog, in
// which case there is nothing left to write to.
void flush_pending(DialogRecord& dialog) {
    if (dialog.window) flush_dialog(dialog);
}

}  // namespace

std::int32_t load_dialog(std::int32_t template_id, DialogRecord& dialog) {
    WindowSystem& ws = window_system();
    ws.init_common_controls();
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    DialogTemplate parsed;
    // Both steps must succeed before the record is touched, so a failed load leaves the caller's
    // previous dialog data intact.
    if (!ws.find_dialog_template(template_id, bytes, size) || !parse_dialog_template(bytes, size, parsed))
        return FALSE_VALUE;

    dialog = DialogRecord{};
    dialog.dialog_id = template_id;
    dialog.return_value = 1;
    int open_group = -1;
    for (const TemplateControl& control : parsed.controls) {
        ControlEntry entry;
        entry.id = control.id;
        entry.kind = control_kind(control);
        entry.text = without_trailing_blanks(control.text);
        entry.enabled = (control.style & STYLE_DISABLED) == 0;
        // A push button closes the dialog until set_handler replaces this. Setting a null handler
        // there removes the default as well, and a click then does nothing.
        if (entry.kind == ControlKind::push_button) entry.click = close_dialog;
        dialog.controls.push_back(entry);
    }
    // Radio groups: from a radio button met while no group is open to the last
    // radio button before the next control that starts a group.
    for (int i = 0; i < static_cast<int>(dialog.controls.size()); ++i) {
        // The same index works in both lists, since the loop above adds exactly one entry for each
        // template control.
        const TemplateControl& control = parsed.controls[i];
        // Tested before the kind, because a control of any kind can end a group. A radio button
        // with the group style ends the old group and opens the next one in the same pass.
        if (open_group >= 0 && (control.style & STYLE_GROUP)) open_group = -1;
        if (dialog.controls[i].kind != ControlKind::radio_button) continue;
        if (open_group < 0) {
            open_group = i;
            dialog.controls[i].checked = true;
        }
        // Each further radio button extends the end stored in the earlier members. With radio
        // buttons at 1 and 2 and a group-starting edit box at 3, entry 1 first gets group_last 1,
        // then both get 2; a radio button at 4 opens a new group. Other controls inside the range
        // keep -1.
        for (int member = open_group; member <= i; ++member)
            if (dialog.controls[member].kind == ControlKind::radio_button) dialog.controls[member].group_last = i;
        dialog.controls[i].group_first = open_group;
    }
    // Window controls are looked up by id, so entries sharing one cannot be told apart. All of
    // them are marked, which makes find_entry refuse the id and flush_dialog pass them over.
    for (ControlEntry& entry : dialog.controls)
        for (const ControlEntry& other : dialog.controls)
            if (&other != &entry && other.id == entry.id) entry.duplicate = true;
    // Must stay last, as the loops above still read the parsed controls.
    dialog.layout = std::move(parsed);
    return TRUE_VALUE;
}

std::int32_t set_handler(DialogRecord& dialog, std::int32_t id, Handler handler, std::int32_t event) {
    // The dialog's own id is tested first, so a control with the same number cannot be given a
    // handler. One handler serves both dialog events, whichever of them is named here, and tells
    // them apart by the event it receives.
    if (id == dialog.dialog_id) {
        if (event != INDEX_DEFAULT && event != EVENT_INIT && event != EVENT_DESTROY) return FALSE_VALUE;
        dialog.dialog_handler = handler;
        return TRUE_VALUE;
    }
    ControlEntry* entry = find_entry(dialog, id);
    if (!entry) return FALSE_VALUE;
    Handler* slot = nullptr;
    switch (entry->kind) {
        case ControlKind::push_button:
        case ControlKind::radio_button:
            if (event == INDEX_DEFAULT || event == EVENT_CLICKED) slot = &entry->click;
            break;
        case ControlKind::edit_box:
            if (event == INDEX_DEFAULT || event == EVENT_CHANGE) slot = &entry->change;
            if (event == EVENT_UPDATE) slot = &entry->update;
            if (event == EVENT_GAIN_FOCUS) slot = &entry->focus_gained;
            if (event == EVENT_LOSE_FOCUS) slot = &entry->focus_lost;
            break;
        default: break;
    }
    // Reached with no slot for an event that does not suit the kind, and for labels, group boxes
    // and unknown controls, which have no events.
    if (!slot) return FALSE_VALUE;
    *slot = handler;
    return TRUE_VALUE;
}

std::int32_t set_text(DialogRecord& dialog, std::int32_t id, std::string_view text, std::int32_t index) {
    ControlEntry* entry = text_entry(dialog, id, index);
    if (!entry) return FALSE_VALUE;
    entry->text = without_trailing_blanks(text);
    // Keeps the caret within the text: with the caret at 8, setting "abc" moves it to 3, while a
    // caret at 2 stays.
    if (entry->kind == ControlKind::edit_box) entry->caret = std::min<std::int32_t>(entry->caret, static_cast<std::int32_t>(entry->text.size()));
    return finish_write(dialog, *entry);
}

std::int32_t get_text(DialogRecord& dialog, std::int32_t id, std::string& buffer, std::int32_t length,
                      std::int32_t index) {
    ControlEntry* entry = length < 0 ? nullptr : text_entry(dialog, id, index);
    if (!entry) return FALSE_VALUE;
    // The result has exactly the requested length: for length 5, "abcdefg" gives "abcde" and "abc"
    // gives "abc" with two blanks. This puts back blanks that set_text trimmed.
    buffer = entry->text.substr(0, static_cast<std::size_t>(length));
    buffer.resize(static_cast<std::size_t>(length), ' ');
    return TRUE_VALUE;
}

std::int32_t set_int(DialogRecord& dialog, std::int32_t id, std::int32_t value, std::int32_t index) {
    ControlEntry* entry = value < 0 ? nullptr : int_entry(dialog, id, index);
    if (!entry) return FALSE_VALUE;
    if (index == INDEX_CARET) {
        entry->caret = std::min<std::int32_t>(value, static_cast<std::int32_t>(entry->text.size()));
    } else {
        // A text length cuts or blank-pads the text; it does not limit typing.
        entry->text.resize(static_cast<std::size_t>(value), ' ');
        // Shortening "abcdef" to 4 moves a caret at 6 back to 4. Padding "abc" to 5 leaves the
        // caret where it was.
        entry->caret = std::min(entry->caret, value);
    }
    return finish_write(dialog, *entry);
}

std::int32_t get_int(DialogRecord& dialog, std::int32_t id, std::int32_t& value, std::int32_t index) {
    ControlEntry* entry = int_entry(dialog, id, index);
    if (!entry) return FALSE_VALUE;
    value = index == INDEX_CARET ? entry->caret : static_cast<std::int32_t>(entry->text.size());
    return TRUE_VALUE;
}

std::int32_t set_flag(DialogRecord& dialog, std::int32_t id, std::int32_t value, std::int32_t index) {
    bool checks = false;
    ControlEntry* entry = flag_entry(dialog, id, index, checks);
    if (!entry) return FALSE_VALUE;
    if (!checks) {
        entry->enabled = bit0(value);
        return finish_write(dialog, *entry);
    }
    // Checking keeps the group exclusive: all off, then this one or the first.
    for (int i = entry->group_first; i <= entry->group_last; ++i) {
        ControlEntry& member = dialog.controls[i];
        if (member.kind != ControlKind::radio_button) continue;
        member.checked = false;
        member.changed = true;
    }
    // A group is never left without a check: switching a button off selects the first of its
    // group, which may be that same button again.
    ControlEntry& chosen = bit0(value) ? *entry : dialog.controls[entry->group_first];
    chosen.checked = true;
    return finish_write(dialog, *entry);
}

std::int32_t get_flag(DialogRecord& dialog, std::int32_t id, std::int32_t& value, std::int32_t index) {
    bool checks = false;
    ControlEntry* entry = flag_entry(dialog, id, index, checks);
    if (!entry) return FALSE_VALUE;
    value = logical(checks ? entry->checked : entry->enabled);
    return TRUE_VALUE;
}

// Unlike control values, the title goes to an open window at once, even from within a handler.
// caption_set lets a blank title replace the template's caption, which an empty string alone could
// not express.
void set_title(DialogRecord& dialog, std::string_view text) {
    dialog.caption = without_trailing_blanks(text);
    dialog.caption_set = true;
    if (dialog.window) window_system().set_window_text(dialog.window, dialog.caption);
}

void flush_dialog(DialogRecord& dialog, std::int32_t all) {
    if (!dialog.window) return;
    dialog.pending = false;
    dialog.updating = true;
    for (ControlEntry& entry : dialog.controls) {
        if (entry.duplicate || !(entry.changed || bit0(all))) continue;
        // Cleared before the write, so that a mark set while the write is under way survives for a
        // later flush.
        entry.changed = false;
        write_entry(dialog, entry);
        if (!dialog.window) break;  // the window went away while being written
    }
    dialog.updating = false;
}

std::int32_t show_modeless(DialogRecord& dialog, ShowState show_state) {
    WindowSystem& ws = window_system();
    // Needs a record filled by load_dialog, whose layout describes the window. The record's window
    // field is set by dialog_window_init, not here.
    WindowHandle window = ws.create_dialog(dialog.layout, dialog);
    if (!window) return FALSE_VALUE;
    ws.show_window(window, show_state);
    return TRUE_VALUE;
}

std::int32_t is_dialog_message(void* message) {
    if (!active_dialog || !active_dialog->window) return FALSE_VALUE;
    return logical(window_system().is_dialog_message(active_dialog->window, message));
}

void unload_dialog(DialogRecord& dialog) {
    if (active_dialog == &dialog) active_dialog = nullptr;
    // The handle outlives the reset, so an open window stays tied to the record until it is
    // destroyed. With the control table empty, its later notifications find no entry and its
    // handlers are gone.
    WindowHandle window = dialog.window;
    dialog = DialogRecord{};
    dialog.window = window;
}

void close_dialog(DialogRecord& dialog, const std::int32_t& id, const std::int32_t&) {
    dialog.return_value = id;
    if (dialog.window) window_system().destroy_window(dialog.window);
    // Cleared after the destruction, so a destroy message delivered during that call can still
    // read the controls. The null then tells flush_pending and flush_dialog to stop.
    dialog.window = nullptr;
}

// Messages of the dialog window.

void dialog_window_init(DialogRecord& dialog, WindowHandle window) {
    HandlingMark mark(dialog);
    dialog.window = window;
    if (dialog.caption_set) window_system().set_window_text(window, dialog.caption);
    // Writes every entry whose id is unique, changed or not, so values set before the window
    // existed appear in it. This happens before the init handler runs, whose own writes follow in
    // the last step.
    flush_dialog(dialog, TRUE_VALUE);
    call(dialog.dialog_handler, dialog, dialog.dialog_id, EVENT_INIT);
    flush_pending(dialog);
}

void dialog_window_command(DialogRecord& dialog, int id, Notification code) {
    HandlingMark mark(dialog);
    if (id == 0 || dialog.updating) return;
    ControlEntry* entry = nullptr;
    // Duplicates are not skipped here: the first entry with the id answers. As set_handler refuses
    // such ids, the only action it can have is a push button's default close.
    for (ControlEntry& candidate : dialog.controls)
        if (candidate.id == id) {
            entry = &candidate;
            break;
        }
    if (!entry) return;
    // Handlers take the id by reference and may call unload_dialog, which destroys the entries.
    // The local copy stays valid for the whole call.
    const std::int32_t control_id = entry->id;
    switch (entry->kind) {
        case ControlKind::push_button:
            // Tests the stored state, so a button that the program has disabled stops reacting
            // even before the window has been told.
            if (code == Notification::clicked && entry->enabled) call(entry->click, dialog, control_id, EVENT_CLICKED);
            break;
        case ControlKind::radio_button:
            if (code == Notification::clicked) call(entry->click, dialog, control_id, EVENT_CLICKED);
            break;
        case ControlKind::edit_box:
            if (code == Notification::change) call(entry->change, dialog, control_id, EVENT_CHANGE);
            if (code == Notification::set_focus) call(entry->focus_gained, dialog, control_id, EVENT_GAIN_FOCUS);
            if (code == Notification::update) call(entry->update, dialog, control_id, EVENT_UPDATE);
            if (code == Notification::kill_focus) call(entry->focus_lost, dialog, control_id, EVENT_LOSE_FOCUS);
            break;
        default: break;
    }
    flush_pending(dialog);
}

void dialog_window_destroy(DialogRecord& dialog) {
    HandlingMark mark(dialog);
    // Takes a last reading while the controls still exist, so the destroy handler and later get
    // calls see what the user left in the window.
    for (ControlEntry& entry : dialog.controls)
        if (!entry.duplicate && entry.kind != ControlKind::other) refresh_entry(dialog, entry);
    call(dialog.dialog_handler, dialog, dialog.dialog_id, EVENT_DESTROY);
    dialog.window = nullptr;
    if (active_dialog == &dialog) active_dialog = nullptr;
}

void dialog_window_activate(DialogRecord& dialog, bool active) {
    HandlingMark mark(dialog);
    if (active) active_dialog = &dialog;
    else if (active_dialog == &dialog) active_dialog = nullptr;
}

// What is not a control.

IconHandle load_icon(int id, int width, int height) { return window_system().load_icon(id, width, height); }
int small_icon_width() { return window_system().small_icon_width(); }
int small_icon_height() { return window_system().small_icon_height(); }

// Nothing is stored for later: without a window the icon is dropped, so the init handler is the
// earliest useful place for this call. The same holds for set_button_image.
void set_caption_icon(DialogRecord& dialog, IconHandle icon) {
    if (dialog.window) window_system().set_caption_icon(dialog.window, icon);
}

void set_button_image(DialogRecord& dialog, std::int32_t id, IconHandle icon) {
    if (dialog.window) window_system().set_button_image(dialog.window, id, icon);
}

void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    window_system().message_box(text, caption, icon, mode);
}

bool announcements_heard() { return window_system().announces(); }

void announce(DialogRecord& dialog, std::string_view text) {
    if (dialog.window) window_system().announce(dialog.window, std::string(text));
}

int run_message_loop() { return window_system().run_message_loop(); }
void post_quit(int code) { window_system().post_quit(code); }
void exit_process(int code) {
    window_system().exit_process(code);
    std::abort();  // not reached: every side's exit_process ends the process
}

}  // namespace bitmora
