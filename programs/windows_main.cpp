// The Windows program: the real dialog manager under the dialog layer.
#include <windows.h>

#include "app/bitmora_app.h"
#include "dialog/win32/win32_window_system.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show_command) {
    static bitmora::Win32WindowSystem windows;
    bitmora::install_window_system(&windows);
    return bitmora::bitmora_main(bitmora::show_state_of_command(show_command));
}
