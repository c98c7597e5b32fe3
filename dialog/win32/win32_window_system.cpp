#include "dialog/win32/win32_window_system.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>

namespace bitmora {

static_assert(sizeof(MSG) <= sizeof(QueuedMessage), "a MSG fits the seam's message record");
static_assert(MB_ICON_ERROR == MB_ICONERROR && MB_ICON_WARNING == MB_ICONWARNING, "icon styles");
static_assert(MB_TASK_MODAL == MB_TASKMODAL && MB_SET_FOREGROUND == MB_SETFOREGROUND, "box styles");
static_assert(NOTIFY_CHANGE == EN_CHANGE && NOTIFY_SET_FOCUS == EN_SETFOCUS, "edit notifications");
static_assert(NOTIFY_KILL_FOCUS == EN_KILLFOCUS && NOTIFY_UPDATE == EN_UPDATE, "edit notifications");
static_assert(NOTIFY_CLICKED == BN_CLICKED && SHOW_MINIMIZED == SW_SHOWMINIMIZED, "button, show");

namespace {

HWND hwnd(WindowHandle window) { return static_cast<HWND>(window); }
MSG& msg(QueuedMessage& message) { return *reinterpret_cast<MSG*>(message.words); }

// The layer's dialog procedure: the record travels in the creation parameter
// and is kept in the window's user slot from WM_INITDIALOG to WM_DESTROY.
INT_PTR CALLBACK layer_dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* dialog = reinterpret_cast<DialogRecord*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(window, DWLP_USER, lparam);
            dialog_window_init(*reinterpret_cast<DialogRecord*>(lparam), window);
            return TRUE;
        case WM_COMMAND:
            if (dialog) dialog_window_command(*dialog, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        case WM_ACTIVATE:
            if (dialog) dialog_window_activate(*dialog, LOWORD(wparam) != WA_INACTIVE);
            return FALSE;
        case WM_DESTROY:
            if (dialog) dialog_window_destroy(*dialog);
            SetWindowLongPtrA(window, DWLP_USER, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void Win32WindowSystem::init_common_controls() { InitCommonControls(); }

bool Win32WindowSystem::find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) {
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(nullptr, resource);
    if (!loaded) return false;
    bytes = static_cast<const unsigned char*>(LockResource(loaded));
    size = SizeofResource(nullptr, resource);
    return bytes != nullptr;
}

int Win32WindowSystem::small_icon_width() { return GetSystemMetrics(SM_CXSMICON); }
int Win32WindowSystem::small_icon_height() { return GetSystemMetrics(SM_CYSMICON); }

IconHandle Win32WindowSystem::load_icon(int id, int width, int height) {
    return LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, width, height,
                      LR_DEFAULTCOLOR);
}

WindowHandle Win32WindowSystem::create_dialog(int id, DialogRecord& dialog) {
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr, layer_dialog_procedure,
                              reinterpret_cast<LPARAM>(&dialog));
}

void Win32WindowSystem::show_window(WindowHandle window, int show_command) { ShowWindow(hwnd(window), show_command); }
void Win32WindowSystem::destroy_window(WindowHandle window) { DestroyWindow(hwnd(window)); }

void Win32WindowSystem::set_window_text(WindowHandle window, const std::string& text) {
    SendMessageA(hwnd(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32WindowSystem::set_caption_icon(WindowHandle dialog, IconHandle icon) {
    SendMessageA(hwnd(dialog), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void Win32WindowSystem::set_button_image(WindowHandle dialog, int id, IconHandle icon) {
    SendDlgItemMessageA(hwnd(dialog), id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

void Win32WindowSystem::enable_close_item(WindowHandle dialog, bool enabled) {
    EnableMenuItem(GetSystemMenu(hwnd(dialog), FALSE), SC_CLOSE,
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_DISABLED));
}

WindowHandle Win32WindowSystem::control(WindowHandle dialog, int id) { return GetDlgItem(hwnd(dialog), id); }

std::string Win32WindowSystem::window_text(WindowHandle control) {
    std::string text(static_cast<std::size_t>(window_text_length(control)) + 1, '\0');
    LRESULT copied = SendMessageA(hwnd(control), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

int Win32WindowSystem::window_text_length(WindowHandle control) {
    return static_cast<int>(SendMessageA(hwnd(control), WM_GETTEXTLENGTH, 0, 0));
}

bool Win32WindowSystem::is_enabled(WindowHandle control) { return IsWindowEnabled(hwnd(control)) != FALSE; }
void Win32WindowSystem::enable(WindowHandle control, bool enabled) { EnableWindow(hwnd(control), enabled); }

bool Win32WindowSystem::is_checked(WindowHandle control) {
    return SendMessageA(hwnd(control), BM_GETCHECK, 0, 0) != 0;
}

void Win32WindowSystem::set_checked(WindowHandle control, bool checked) {
    SendMessageA(hwnd(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int Win32WindowSystem::selection_end(WindowHandle control) {
    DWORD end = 0;
    SendMessageA(hwnd(control), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end);
}

void Win32WindowSystem::set_selection(WindowHandle control, int start, int end) {
    SendMessageA(hwnd(control), EM_SETSEL, start, end);
}

bool Win32WindowSystem::get_message(QueuedMessage& message) {
    return GetMessageA(&msg(message), nullptr, 0, 0) != 0;  // -1 counts as a message
}

bool Win32WindowSystem::is_dialog_message(WindowHandle dialog, QueuedMessage& message) {
    return IsDialogMessageA(hwnd(dialog), &msg(message)) != FALSE;
}

void Win32WindowSystem::translate_and_dispatch(QueuedMessage& message) {
    TranslateMessage(&msg(message));
    DispatchMessageA(&msg(message));
}

int Win32WindowSystem::quit_code(const QueuedMessage& message) {
    return static_cast<int>(reinterpret_cast<const MSG*>(message.words)->wParam);
}

void Win32WindowSystem::post_quit(int code) { PostQuitMessage(code); }

int Win32WindowSystem::message_box(WindowHandle owner, const std::string& text, const std::string& caption,
                                   unsigned style) {
    return MessageBoxA(hwnd(owner), text.c_str(), caption.c_str(), style);
}

void Win32WindowSystem::exit_process(int code) { ExitProcess(static_cast<UINT>(code)); }

}  // namespace bitmora
