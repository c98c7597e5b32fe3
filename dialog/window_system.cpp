/*
 * Holds the process-wide pointer to the windowing system, which must be installed before
 * window_system() dereferences it.
 */
#include "dialog/window_system.h"

namespace bitmora {

namespace {
WindowSystem* installed_system = nullptr;
}

WindowSystem& window_system() { return *installed_system; }

// Stores the pointer without taking ownership, so the object must outlive its use.
void install_window_system(WindowSystem* system) { installed_system = system; }

}  // namespace bitmora
