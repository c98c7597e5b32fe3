// A one-line edit as the dialog manager's edit control keeps it: the
// caret's arrows, Backspace and Delete, typing and pasting over the
// selection as one change, digits only where the edit asks for them, and
// the limit of 30,000 characters.
#include <algorithm>

#include "dialog/manager/dialog_manager.h"

namespace bitmora {

namespace {

constexpr int EDIT_TEXT_LIMIT = 30000;  // what typing and pasting may put into an edit

// A one-line edit takes a pasted text up to its first line break.
std::string first_line(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() < text.size() && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int length_of(Toolkit& toolkit, const ManagedControl* edit) {
    return static_cast<int>(toolkit.edit_text(edit->native).size());
}

}  // namespace

int DialogManager::selection_end(WindowHandle handle) {
    ManagedControl* edit = control_of(handle);
    if (!is_edit(edit) || !edit->owner->alive) return 0;
    const Selection selection = toolkit_.selection(edit->native);
    return std::max(selection.anchor, selection.caret);
}

void DialogManager::set_selection(WindowHandle handle, int start, int end) {
    ManagedControl* edit = control_of(handle);
    if (!is_edit(edit) || !edit->owner->alive) return;
    const int length = length_of(toolkit_, edit);
    if (end < 0) end = length;
    toolkit_.set_selection(edit->native, {std::clamp(start, 0, length), std::clamp(end, 0, length)});
}

// One character from the caret's end of the selection, Up as Left and
// Down as Right, the selection dropped unless Shift extends it.
void DialogManager::move_caret(ManagedControl* edit, bool backward, bool extend) {
    const Selection now = toolkit_.selection(edit->native);
    const int caret = std::clamp(now.caret + (backward ? -1 : 1), 0, length_of(toolkit_, edit));
    toolkit_.set_selection(edit->native, {extend ? now.anchor : caret, caret});
}

// Backspace and Delete take the selection, else the character before or after the caret.
void DialogManager::erase(ManagedControl* edit, bool backward) {
    if (edit->flags.read_only) return;
    Selection selection = toolkit_.selection(edit->native);
    if (selection.anchor == selection.caret) {
        if (backward && selection.caret > 0) selection.anchor = selection.caret - 1;
        if (!backward && selection.caret < length_of(toolkit_, edit)) selection.anchor = selection.caret + 1;
        toolkit_.set_selection(edit->native, selection);
    }
    replace_selection(edit, "");
}

void DialogManager::user_edit(ManagedControl* edit, const std::string& text, bool typed) {
    if (!is_edit(edit) || !edit->owner->alive || edit->flags.read_only || !edit->flags.enabled) return;
    if (!typed || !edit->flags.digits_only) {
        replace_selection(edit, typed ? text : first_line(text));
        return;
    }
    // A number field refuses what is not a digit as typed input, one character at a time.
    for (char c : text)
        if (c >= '0' && c <= '9' && edit->owner->alive) replace_selection(edit, std::string(1, c));
}

void DialogManager::edit_changed(ManagedControl* edit) {
    if (!is_edit(edit) || !edit->owner->alive) return;
    notify(edit, Notification::update);
    notify(edit, Notification::change);
}

// What does not fit the limit is left out. Unless nothing is selected and
// nothing is given, it is a change, even when the text comes out as it was
// (a paste of the selected text over itself, a character typed into a full
// edit).
void DialogManager::replace_selection(ManagedControl* edit, const std::string& text) {
    const Selection selection = toolkit_.selection(edit->native);
    const int start = std::min(selection.anchor, selection.caret);
    const int end = std::max(selection.anchor, selection.caret);
    const int kept = length_of(toolkit_, edit) - (end - start);
    const std::size_t room = static_cast<std::size_t>(std::max(0, EDIT_TEXT_LIMIT - kept));
    const std::string inserted = text.substr(0, room);
    if (text.empty() && start == end) return;
    toolkit_.replace_text(edit->native, start, end, inserted);
    edit_changed(edit);
}

}  // namespace bitmora
