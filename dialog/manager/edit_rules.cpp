// A one-line edit as the dialog manager's edit control keeps it: the
// caret's keys and its words, Backspace and Delete, typing and pasting over
// the selection as one change, digits only where the edit asks for them,
// the limit of 30,000 characters, the clipboard's keys and the undo of the
// last change. A read-only edit moves its caret and copies, nothing more.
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

// Words are broken by blanks alone: a word starts after a blank, so a
// word and the blanks after it are one ("12 34": words at 0 and 3).
bool word_starts_at(const std::string& text, int at) {
    return at > 0 && at < static_cast<int>(text.size()) && text[static_cast<std::size_t>(at) - 1] == ' ' &&
           text[static_cast<std::size_t>(at)] != ' ';
}
// The start of the word before `at`, and the next start from `at` on (or the end).
int word_left(const std::string& text, int at) {
    if (at > 0) --at;
    while (at > 0 && !word_starts_at(text, at)) --at;
    return at;
}
int word_right(const std::string& text, int at) {
    const int count = static_cast<int>(text.size());
    if (count == 0) return 0;
    while (at < count && !word_starts_at(text, at)) ++at;
    return at;
}

int low(Selection s) { return std::min(s.anchor, s.caret); }
int high(Selection s) { return std::max(s.anchor, s.caret); }

// What a change of `text` from `start` to `end` into `inserted` characters
// leaves to undo. Deleting on at the place of a deletion before (Delete
// again, Backspace again) and typing on after what was put in last join
// that change; anything else starts a new one.
void note_change(ManagedControl::Undo& undo, const std::string& text, int start, int end, int inserted) {
    if (end != start) {
        const std::string gone = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        const bool joins = undo.inserted == 0 && !undo.removed.empty();
        if (joins && start == undo.position) {
            undo.removed += gone;
        } else if (joins && end == undo.position) {
            undo.removed = gone + undo.removed;
            undo.position = start;
        } else {
            undo.removed = gone;
            undo.position = start;
        }
        undo.inserted = 0;
    }
    if (inserted > 0) {
        if (start == undo.position || (undo.inserted > 0 && start == undo.position + undo.inserted)) {
            undo.inserted += inserted;
        } else {
            undo.position = start;
            undo.inserted = inserted;
            undo.removed.clear();
        }
    }
}

}  // namespace

int DialogManager::selection_end(WindowHandle handle) {
    ManagedControl* edit = control_of(handle);
    if (!is_edit(edit) || !edit->owner->alive) return 0;
    return high(toolkit_.selection(edit->native));
}

void DialogManager::set_selection(WindowHandle handle, int start, int end) {
    ManagedControl* edit = control_of(handle);
    if (!is_edit(edit) || !edit->owner->alive) return;
    const int length = length_of(toolkit_, edit);
    if (end < 0) end = length;
    toolkit_.set_selection(edit->native, {std::clamp(start, 0, length), std::clamp(end, 0, length)});
}

// The keys an edit has for itself, besides what it types: the arrows (with
// Ctrl a word at a time), Home and End, Backspace, Delete (with Shift a
// cut, with Ctrl to the end), Insert (with Shift a paste, with Ctrl a
// copy), and Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z. Ctrl+Backspace is taken and
// does nothing. Alt leaves every key to the window.
bool DialogManager::edit_takes_key(const ManagedControl* edit, Key key, KeyModifiers modifiers) const {
    (void)edit;
    if (modifiers.alt) return false;
    switch (key) {
        case Key::left:
        case Key::right:
        case Key::up:
        case Key::down:
        case Key::home:
        case Key::end:
        case Key::back:
        case Key::delete_key: return true;
        case Key::insert: return modifiers.shift ? !toolkit_.pastes_by_itself() : modifiers.control;
        case Key::letter_v: return modifiers.control && !toolkit_.pastes_by_itself();
        case Key::letter_c:
        case Key::letter_x:
        case Key::letter_z: return modifiers.control;
        default: return false;
    }
}

void DialogManager::edit_key(ManagedControl* edit, Key key, KeyModifiers modifiers) {
    const bool shift = modifiers.shift, control = modifiers.control;
    switch (key) {
        case Key::left:
        case Key::right:
        case Key::up:
        case Key::down: {
            const bool backward = key == Key::left || key == Key::up;
            if (control) move_word(edit, backward, shift);
            else move_caret(edit, backward, shift);
            break;
        }
        case Key::home:
        case Key::end: move_to_end(edit, key == Key::home, shift); break;
        case Key::back:
            if (!control) erase(edit, true);
            break;
        case Key::delete_key: {
            if (edit->flags.read_only || (shift && control)) break;
            const Selection now = toolkit_.selection(edit->native);
            if (now.anchor != now.caret) {
                if (shift) cut_selection(edit);
                else replace_selection(edit, "");
                break;
            }
            // Shift+Delete takes the character before the caret, Ctrl+Delete the rest of the text.
            if (shift) erase(edit, true);
            else if (control) {
                toolkit_.set_selection(edit->native, {now.caret, length_of(toolkit_, edit)});
                replace_selection(edit, "");
            } else {
                erase(edit, false);
            }
            break;
        }
        case Key::insert:
            if (shift) paste_clipboard(edit);
            else if (control) copy_selection(edit);
            break;
        case Key::letter_c: copy_selection(edit); break;
        case Key::letter_v: paste_clipboard(edit); break;
        case Key::letter_x: cut_selection(edit); break;
        case Key::letter_z: undo_change(edit); break;
        default: break;
    }
}

// One character from the caret's end of the selection, Up as Left and
// Down as Right, the selection dropped unless Shift extends it.
void DialogManager::move_caret(ManagedControl* edit, bool backward, bool extend) {
    const Selection now = toolkit_.selection(edit->native);
    const int caret = std::clamp(now.caret + (backward ? -1 : 1), 0, length_of(toolkit_, edit));
    toolkit_.set_selection(edit->native, {extend ? now.anchor : caret, caret});
}

// Ctrl+Right to the start of the next word (the end of the text after the
// last), Ctrl+Left to the start of this word or the one before.
void DialogManager::move_word(ManagedControl* edit, bool backward, bool extend) {
    const Selection now = toolkit_.selection(edit->native);
    const std::string text = toolkit_.edit_text(edit->native);
    int caret = now.caret;
    if (backward && caret > 0) caret = word_left(text, caret);
    if (!backward && caret < static_cast<int>(text.size())) caret = word_right(text, caret + 1);
    toolkit_.set_selection(edit->native, {extend ? now.anchor : caret, caret});
}

void DialogManager::move_to_end(ManagedControl* edit, bool backward, bool extend) {
    const Selection now = toolkit_.selection(edit->native);
    const int caret = backward ? 0 : length_of(toolkit_, edit);
    toolkit_.set_selection(edit->native, {extend ? now.anchor : caret, caret});
}

// The word around the caret that the first press left, with the blanks after it.
void DialogManager::double_clicked(ManagedControl* edit, int caret) {
    if (!is_edit(edit) || !edit->owner->alive || !edit->flags.enabled || edit->owner->focus != edit) return;
    if (caret >= 0) set_selection(edit, caret, caret);
    const std::string text = toolkit_.edit_text(edit->native);
    const int at = high(toolkit_.selection(edit->native));
    toolkit_.set_selection(edit->native, {word_left(text, at), word_right(text, at)});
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

// A copy of nothing leaves the clipboard as it was.
void DialogManager::copy_selection(ManagedControl* edit) {
    const Selection now = toolkit_.selection(edit->native);
    if (now.anchor == now.caret) return;
    const std::string text = toolkit_.edit_text(edit->native);
    toolkit_.set_clipboard_text(text.substr(static_cast<std::size_t>(low(now)), static_cast<std::size_t>(high(now) - low(now))));
}

// A read-only edit neither cuts nor copies for a cut.
void DialogManager::cut_selection(ManagedControl* edit) {
    if (edit->flags.read_only) return;
    copy_selection(edit);
    replace_selection(edit, "");
}

void DialogManager::paste_clipboard(ManagedControl* edit) {
    std::string text;
    if (toolkit_.clipboard_text(text)) user_edit(edit, text, false);
}

// The last change undone, the text it removed put back and selected; the
// undo is then itself the change that a second undo takes back. With
// nothing to undo the caret goes to where the last change began. The edit
// reports the change as any, and once more when the text is selected, so
// a change handler runs twice (once when there was nothing to undo).
void DialogManager::undo_change(ManagedControl* edit) {
    if (edit->flags.read_only || !edit->flags.enabled) return;
    ManagedControl::Undo& last = edit->undo;
    const std::string restored = last.removed;
    set_selection(edit, last.position, last.position + last.inserted);
    last = {{}, last.position, 0};
    replace_selection(edit, restored);
    if (!edit->owner->alive) return;
    set_selection(edit, last.position, last.position + last.inserted);
    notify(edit, Notification::change);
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
    const int start = low(selection), end = high(selection);
    const std::string before = toolkit_.edit_text(edit->native);
    const int kept = static_cast<int>(before.size()) - (end - start);
    const std::size_t room = static_cast<std::size_t>(std::max(0, EDIT_TEXT_LIMIT - kept));
    const std::string inserted = text.substr(0, room);
    if (text.empty() && start == end) return;
    note_change(edit->undo, before, start, end, static_cast<int>(inserted.size()));
    toolkit_.replace_text(edit->native, start, end, inserted);
    edit_changed(edit);
}

// A text the program gives an edit leaves nothing to undo (unless an
// empty edit is given an empty text, which changes nothing at all).
void DialogManager::forget_undo(ManagedControl* edit, const std::string& old_text, const std::string& new_text) {
    if (old_text.empty() && new_text.empty()) return;
    edit->undo.removed.clear();
    edit->undo.inserted = 0;
}

}  // namespace bitmora
