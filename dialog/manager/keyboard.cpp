// The keys the dialog manager takes before the focused control sees them,
// and a press, a tap or a button's own key on a control.
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

// Tab and Shift+Tab, the arrows, Enter, Esc, Alt+F4; in an edit the
// edit's own keys (edit_rules.cpp); Space on a button, which clicks it
// (a checked radio button too). Keys reach the dialog only while it has
// the activation: while a message box has it, they are the box's.
bool DialogManager::takes_key(const ManagedWindow* window, Key key, KeyModifiers modifiers) const {
    if (!window || !window->alive || !window->active) return false;
    const ManagedControl* focused = window->focus;
    const bool plain = !modifiers.control && !modifiers.alt;
    if (is_edit(focused) && edit_takes_key(focused, key, modifiers)) return true;
    switch (key) {
        case Key::f4: return modifiers.alt;
        case Key::tab: return plain;
        case Key::left:
        case Key::right:
        case Key::up:
        case Key::down: return !is_edit(focused);
        case Key::escape:
        case Key::enter: return true;
        case Key::space: return plain && (is_push_button(focused) || is_radio(focused));
        default: return false;
    }
}

bool DialogManager::key_down(ManagedWindow* window, Key key, KeyModifiers modifiers) {
    if (!takes_key(window, key, modifiers)) return false;
    ManagedControl* focused = window->focus;
    if (is_edit(focused) && edit_takes_key(focused, key, modifiers)) {
        edit_key(focused, key, modifiers);
    } else {
        switch (key) {
            case Key::f4: close_requested(window); break;
            case Key::tab: move_focus(window, modifiers.shift); break;
            case Key::left:
            case Key::right:
            case Key::up:
            case Key::down: move_in_group(window, key == Key::left || key == Key::up); break;
            case Key::escape: click_cancel(window); break;
            case Key::enter: press_default(window); break;
            case Key::space: clicked(focused); break;
            default: break;
        }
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
