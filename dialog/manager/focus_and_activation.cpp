// The focus and the activation: which control has the focus and who hears
// of it, the focus kept while the dialog is not active and given back when
// it is again, a disabled control losing the focus, a press on the dialog
// while a box is open, and the message box itself.
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

// The focus moves; the edit losing it reports that first, then the edit
// gaining it, if it still has it then.
void DialogManager::set_focus(ManagedWindow* window, ManagedControl* control) {
    if (control == window->focus) return;
    ManagedControl* losing = window->focus;
    window->focus = control;
    toolkit_.give_focus(window->native, control ? control->native : nullptr);
    show_default(window);
    if (is_edit(losing)) notify(losing, Notification::kill_focus);
    if (is_edit(control) && window->focus == control) notify(control, Notification::set_focus);
}

// The keyboard moves the focus: into an edit, its whole text selected
// first; then the default look moves (enter_and_escape.cpp).
void DialogManager::focus_for_keyboard(ManagedControl* control) {
    ManagedWindow* window = control->owner;
    if (is_edit(control)) set_selection(control, 0, -1);
    set_focus(window, control);
    move_default_look(window, control);
    show_default(window);
}

void DialogManager::focus_moved(ManagedWindow* window, ManagedControl* control) {
    if (window && window->alive) set_focus(window, control);
}

void DialogManager::activate(ManagedWindow* window, bool active) {
    if (!window->alive || active == window->active) return;
    window->active = active;
    if (active) {
        if (window->record) dialog_window_activate(*window->record, true);
        ManagedControl* restore = window->saved_focus;
        window->saved_focus = nullptr;
        if (restore && window->alive) set_focus(window, restore);
    } else {
        window->saved_focus = window->focus;
        set_focus(window, nullptr);
        if (window->record) dialog_window_activate(*window->record, false);
    }
}

void DialogManager::enable(WindowHandle handle, bool enabled) {
    ManagedControl* control = control_of(handle);
    if (!control || !control->owner->alive) return;
    ManagedWindow* window = control->owner;
    // A disabled control cannot keep the focus; no other control takes it.
    if (!enabled && window->focus == control) set_focus(window, nullptr);
    if (!enabled && window->saved_focus == control) window->saved_focus = nullptr;
    control->flags.enabled = enabled;
    toolkit_.set_enabled(control->native, enabled);
    show_default(window);
}

// A press anywhere on the dialog while a box is open (on a disabled
// control or a label too) activates the dialog and raises it above the
// box: the focus it had comes back first, then goes where the press was.
// The box stays open, and closing it later leaves the activation there.
void DialogManager::window_pressed(ManagedWindow* window) {
    if (!window || !window->alive || window->active) return;
    activate(window, true);
    toolkit_.bring_to_front(window->native);
}

// The box takes the activation, and with it the focus; the dialog keeps
// working meanwhile. Closing it gives the activation back.
void DialogManager::message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    for (auto& window : windows_)
        if (window->alive && window->active) activate(window.get(), false);
    ++open_boxes_;
    toolkit_.run_box(text, caption, icon, mode);
    --open_boxes_;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        ManagedWindow* window = windows_[i].get();
        if (window->alive && !window->active) {
            activate(window, true);
            if (window->alive) toolkit_.bring_to_front(window->native);
        }
        // What waited for the boxes is said once the dialog is idle again.
        if (window->alive && window->announcement_due && !open_boxes_) announce_when_idle(window);
    }
}

}  // namespace bitmora
