// Tab and Shift+Tab: the next control of the template's order, round in a
// circle, that is a tab stop and can take the focus (of a radio group, the
// checked button).
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

void DialogManager::move_focus(ManagedWindow* window, bool backward) {
    const int count = static_cast<int>(window->controls.size());
    const int at = window->index_of(window->focus);
    for (int step = 1; step <= count; ++step) {
        const int next = ((at < 0 ? (backward ? 0 : -1) : at) + (backward ? -step : step) + 2 * count) % count;
        ManagedControl* candidate = window->controls[static_cast<std::size_t>(next)].get();
        if (candidate->flags.tab_stop && can_take_focus(candidate)) {
            focus_for_keyboard(candidate);
            return;
        }
    }
}

}  // namespace bitmora
