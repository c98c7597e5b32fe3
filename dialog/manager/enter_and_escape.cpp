// Enter clicks the focused push button if it has the default look, else
// the template's default button; Esc, the close box and Alt+F4 (Close from
// the window menu, while it is offered) click CANCEL.
//
// The default look is a push button's own: the keyboard moving the focus
// onto a push button gives it the look and takes it from the template's
// default button; moving it anywhere else gives the template's default
// button the look back. No other button loses it, so one that Tab reached
// keeps it when the focus leaves, and Enter clicks it when a press brings
// the focus back. The button Enter would click is the one the toolkit
// shows, and tells assistive technology of, as the default.
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

void DialogManager::move_default_look(ManagedWindow* window, ManagedControl* next) {
    ManagedControl* standing = window->default_button;
    if (next && !is_push_button(next)) next = standing;
    const bool had_it = next && next->default_look;
    if (standing && standing->default_look) set_default_look(standing, false);
    if (next && !had_it) set_default_look(next, true);
}

void DialogManager::set_default_look(ManagedControl* button, bool shown) {
    button->default_look = shown;
    toolkit_.show_default_look(button->native, shown);
}

ManagedControl* DialogManager::enter_button(const ManagedWindow* window) {
    ManagedControl* focused = window->focus;
    ManagedControl* target = is_push_button(focused) && focused->default_look ? focused : window->default_button;
    return target && target->flags.enabled ? target : nullptr;
}

void DialogManager::press_default(ManagedWindow* window) {
    if (ManagedControl* target = enter_button(window)) notify(target, Notification::clicked);
}

// The toolkit shows which button Enter clicks, each time that may have
// changed.
void DialogManager::show_default(ManagedWindow* window) {
    if (!window->alive) return;
    ManagedControl* target = enter_button(window);
    if (target == window->shown_default) return;
    window->shown_default = target;
    toolkit_.set_default_button(window->native, target ? target->native : nullptr);
}

void DialogManager::click_cancel(ManagedWindow* window) {
    if (ManagedControl* cancel = window->find(CANCEL_ID)) notify(cancel, Notification::clicked);
}

void DialogManager::close_requested(ManagedWindow* window) {
    if (window && window->alive && window->close_enabled) click_cancel(window);
}

}  // namespace bitmora
