// The arrow keys outside an edit move round the focused control's group
// (from a control that starts a group to the next one, the controls before
// the first group wrapping round from the last): to the next enabled
// control, a text or a frame too. A radio button reached is checked as if
// clicked, and an automatic radio button checked clears the others of its group.
#include <algorithm>

#include "dialog/dialog_template.h"
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

namespace {

std::vector<int> group_around(const ManagedWindow* window, int at) {
    const auto& controls = window->controls;
    return dialog_group(static_cast<int>(controls.size()), at,
                        [&](int i) { return controls[static_cast<std::size_t>(i)]->flags.group_start; });
}

}  // namespace

void DialogManager::check_in_group(ManagedControl* radio) {
    ManagedWindow* window = radio->owner;
    set_radio_checked(radio, true);
    for (int i : group_around(window, window->index_of(radio))) {
        ManagedControl* other = window->controls[static_cast<std::size_t>(i)].get();
        if (other != radio && is_radio(other)) set_radio_checked(other, false);
    }
}

void DialogManager::move_in_group(ManagedWindow* window, bool backward) {
    const int at = window->index_of(window->focus);
    if (at < 0) return;
    const std::vector<int> group = group_around(window, at);
    const int count = static_cast<int>(group.size());
    const int place = static_cast<int>(std::find(group.begin(), group.end(), at) - group.begin());
    for (int step = 1; step < count; ++step) {
        ManagedControl* candidate =
            window->controls[static_cast<std::size_t>(group[static_cast<std::size_t>((place + (backward ? -step : step) + count) % count)])]
                .get();
        if (!candidate->flags.enabled || !candidate->flags.visible) continue;
        if (is_radio(candidate)) {
            set_focus(window, candidate);
            if (!candidate->checked) {
                check_in_group(candidate);
                notify(candidate, Notification::clicked);
            }
        } else {
            focus_for_keyboard(candidate);
        }
        return;
    }
}

}  // namespace bitmora
