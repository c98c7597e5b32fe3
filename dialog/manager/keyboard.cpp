// The keys the dialog manager takes before the focused control sees them,
// and a press, a tap or a button's own key on a control.
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

// Tab and Shift+Tab, the arrows (in an edit: its caret, unless Ctrl or Alt
// makes them the toolkit's word moves), Enter, Esc, Alt+F4, and Backspace
// and Delete in an edit. Keys reach the dialog only while it has the
// activation: while a message box has it, they are the box's.
bool DialogManager::takes_key(const ManagedWindow* window, Key key, KeyModifiers modifiers) const {
    if (!window || !window->alive || !window->active) return false;
    const bool in_edit = is_edit(window->focus);
    const bool plain = !modifiers.control && !modifiers.alt;
    switch (key) {
        case Key::f4: return modifiers.alt;
        case Key::tab: return plain;
        case Key::left:
        case Key::right:
        case Key::up:
        case Key::down: return !in_edit || plain;
        case Key::escape:
        case Key::enter: return true;
        case Key::back:
        case Key::delete_key: return in_edit && plain;
        case Key::other: break;
    }
    return false;
}

bool DialogManager::key_down(ManagedWindow* window, Key key, KeyModifiers modifiers) {
    if (!takes_key(window, key, modifiers)) return false;
    ManagedControl* focused = window->focus;
    switch (key) {
        case Key::f4: close_requested(window); break;
        case Key::tab: move_focus(window, modifiers.shift); break;
        case Key::left:
        case Key::right:
        case Key::up:
        case Key::down: {
            const bool backward = key == Key::left || key == Key::up;
            if (is_edit(focused)) move_caret(focused, backward, modifiers.shift);
            else move_in_group(window, backward);
            break;
        }
        case Key::escape: click_cancel(window); break;
        case Key::enter: press_default(window); break;
        case Key::back:
        case Key::delete_key: erase(focused, key == Key::back); break;
        case Key::other: break;
    }
    if (window->alive) toolkit_.key_taken(window->native);
    return true;
}

// A push button clicked takes the focus and reports; a radio button
// checked clears the others of its group; an edit takes the focus and the
// caret. Texts and frames do nothing.
void DialogManager::clicked(ManagedControl* control, int caret) {
    ManagedWindow* window = control ? control->owner : nullptr;
    if (!window || !window->alive || !control->flags.enabled || !control->flags.visible) return;
    if (is_edit(control)) {
        set_focus(window, control);
        if (caret >= 0 && window->focus == control) set_selection(control, caret, caret);
        return;
    }
    if (!is_push_button(control) && !is_radio(control)) return;
    set_focus(window, control);
    if (is_radio(control)) check_in_group(control);
    notify(control, Notification::clicked);
}

}  // namespace bitmora
