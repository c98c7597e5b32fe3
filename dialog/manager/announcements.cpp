// What a screen reader hears beyond the controls: the language the dialog
// shows, and what the program announces, said once the dialog is idle.
#include <cctype>

#include "dialog/manager/dialog_manager.h"

namespace bitmora {

namespace {

// Long enough for the keys of a number typed at once, short enough to be
// heard at the end of it.
constexpr int IDLE_MILLISECONDS = 500;

}  // namespace

// A code of two or three letters, in any case, names the language.
void DialogManager::show_language(ManagedWindow* window, const std::string& code) {
    std::string tag;
    for (char c : code) {
        if (c == ' ') continue;
        if (!std::isalpha(static_cast<unsigned char>(c))) return;
        tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (tag.size() < 2 || tag.size() > 3 || tag == window->language) return;
    window->language = tag;
    toolkit_.set_language(window->native, tag);
}

// Each announcement replaces the one waiting and starts the wait again:
// while the user types, nothing is said.
void DialogManager::announce(WindowHandle dialog, const std::string& text) {
    ManagedWindow* window = window_of(dialog);
    if (!window || !window->alive) return;
    window->announcement = text;
    window->announcement_due = true;
    announce_when_idle(window);
}

void DialogManager::announce_when_idle(ManagedWindow* window) {
    toolkit_.start_idle_timer(window->native, IDLE_MILLISECONDS);
}

// A box that is open speaks for itself: what waits is said once the last
// box has closed. What was said already is not said again.
void DialogManager::idle_elapsed(ManagedWindow* window) {
    if (!window || !window->alive || !window->announcement_due || open_boxes_) return;
    window->announcement_due = false;
    if (window->announcement == window->announced) return;
    window->announced = window->announcement;
    toolkit_.announce(window->native, window->focus ? window->focus->native : nullptr, window->announcement);
}

}  // namespace bitmora
