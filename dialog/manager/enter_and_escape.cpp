// Enter clicks the push button that the keyboard moved to, else the
// template's default button; Esc, the close box and Alt+F4 (Close from the
// window menu, while it is offered) click CANCEL.
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

void DialogManager::press_default(ManagedWindow* window) {
    ManagedControl* focused = window->focus;
    ManagedControl* target = is_push_button(focused) && focused == window->keyboard_default ? focused : nullptr;
    if (!target)
        for (auto& control : window->controls)
            if (control->flags.default_button) target = control.get();
    if (target && target->flags.enabled) notify(target, Notification::clicked);
}

void DialogManager::click_cancel(ManagedWindow* window) {
    if (ManagedControl* cancel = window->find(CANCEL_ID)) notify(cancel, Notification::clicked);
}

void DialogManager::close_requested(ManagedWindow* window) {
    if (window && window->alive && window->close_enabled) click_cancel(window);
}

}  // namespace bitmora
