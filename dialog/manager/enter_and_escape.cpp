// Enter clicks the push button that the keyboard moved to, else the
// template's default button; Esc, the close box and Alt+F4 (Close from the
// window menu, while it is offered) click CANCEL.
// The button Enter clicks is the one shown as the default.
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

ManagedControl* DialogManager::enter_button(const ManagedWindow* window) {
    ManagedControl* focused = window->focus;
    ManagedControl* target = is_push_button(focused) && focused == window->keyboard_default ? focused : nullptr;
    if (!target)
        for (auto& control : window->controls)
            if (control->flags.default_button) target = control.get();
    return target && target->flags.enabled ? target : nullptr;
}

void DialogManager::press_default(ManagedWindow* window) {
    if (ManagedControl* target = enter_button(window)) notify(target, Notification::clicked);
}

// The toolkit shows (and tells assistive technology) which button Enter
// clicks, each time that may have changed.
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
