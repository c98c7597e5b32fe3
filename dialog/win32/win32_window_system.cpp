/*
 * Carries out the dialog layer's window calls with ANSI Win32 functions and control messages, and
 * feeds what Windows reports back to the layer. create_dialog passes the address of a DialogRecord
 * to the dialog procedure, which keeps it in the window's user slot and turns window messages into
 * dialog_window_* calls. run_message_loop pumps the thread's queue until post_quit ends it. Since
 * SendMessageA runs the receiving procedure before it returns, a setter can re-enter the dialog
 * procedure, and through it the layer, before the setter is done.
 */
#include "dialog/win32/win32_window_system.h"

#include "dialog/dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>

namespace bitmora {

// The dialog procedure passes control ids on unchanged, so the id Windows sends for Esc or the
// close box must already equal the layer's constant.
static_assert(CANCEL_ID == IDCANCEL, "the dialog manager's cancel button");

namespace {

HWND hwnd(WindowHandle window) { return static_cast<HWND>(window); }

// A WM_COMMAND notification code in the layer's terms; false for the ones
// the layer does not know.
bool notification_of(WORD code, Notification& notification) {
    switch (code) {
        // BN_CLICKED is 0, so a WM_COMMAND that carries no notification code, such as the IDCANCEL
        // sent for Esc, also arrives as a click.
        case BN_CLICKED: notification = Notification::clicked; return true;
        case EN_SETFOCUS: notification = Notification::set_focus; return true;
        case EN_KILLFOCUS: notification = Notification::kill_focus; return true;
        case EN_CHANGE: notification = Notification::change; return true;
        case EN_UPDATE: notification = Notification::update; return true;
        default: return false;
    }
}

int window_text_length(WindowHandle control) {
    return static_cast<int>(SendMessageA(hwnd(control), WM_GETTEXTLENGTH, 0, 0));
}

// The layer's dialog procedure: the record travels in the creation parameter
// and is kept in the window's user slot from WM_INITDIALOG to WM_DESTROY.
INT_PTR CALLBACK layer_dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Null until WM_INITDIALOG has stored the record and again after WM_DESTROY; the cases below
    // test it because Windows can send messages outside that span.
    auto* dialog = reinterpret_cast<DialogRecord*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            // Stored before the init call, because text or state set during init can send
            // WM_COMMAND back here, and that nested call finds the record only through the slot.
            SetWindowLongPtrA(window, DWLP_USER, lparam);
            dialog_window_init(*reinterpret_cast<DialogRecord*>(lparam), window);
            // TRUE lets the dialog manager give the focus to the first control that can take it.
            return TRUE;
        case WM_COMMAND: {
            Notification notification;
            // The high word of wparam is the notification code and the low word the control id;
            // codes that notification_of rejects are dropped here.
            if (dialog && notification_of(HIWORD(wparam), notification))
                dialog_window_command(*dialog, LOWORD(wparam), notification);
            return TRUE;
        }
        case WM_ACTIVATE:
            if (dialog) dialog_window_activate(*dialog, LOWORD(wparam) != WA_INACTIVE);
            // FALSE leaves the message to the dialog manager as well, which does its own
            // activation work, such as restoring the focus.
            return FALSE;
        case WM_DESTROY:
            if (dialog) dialog_window_destroy(*dialog);
            // Cleared after the layer's handler has run, so a later message to this window can't
            // reach a record that may be gone.
            SetWindowLongPtrA(window, DWLP_USER, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

struct ShowCommand {
    ShowState state;
    int command;
};

// The first command of each state is the one it is shown with.
constexpr ShowCommand SHOW_COMMANDS[] = {
    {ShowState::normal, SW_SHOWNORMAL},
    {ShowState::hidden, SW_HIDE},
    {ShowState::minimized, SW_SHOWMINIMIZED},
    {ShowState::minimized, SW_MINIMIZE},
    {ShowState::minimized_no_activate, SW_SHOWMINNOACTIVE},
    {ShowState::maximized, SW_SHOWMAXIMIZED},
    {ShowState::no_activate, SW_SHOWNOACTIVATE},
    {ShowState::no_activate, SW_SHOWNA},
};

}  // namespace

// Several commands can share a state, so a round trip may change the command: SW_MINIMIZE gives
// minimized, which show_command_of_state turns into SW_SHOWMINIMIZED.
ShowState show_state_of_command(int show_command) {
    for (const ShowCommand& entry : SHOW_COMMANDS)
        if (entry.command == show_command) return entry.state;
    return ShowState::normal;  // SW_SHOW, SW_RESTORE, SW_SHOWDEFAULT and the rest
}

int show_command_of_state(ShowState state) {
    for (const ShowCommand& entry : SHOW_COMMANDS)
        if (entry.state == state) return entry.command;
    // Reached only by a state without a row in the table; a new ShowState needs its own row or it
    // is shown as normal.
    return SW_SHOWNORMAL;
}

void Win32WindowSystem::init_common_controls() { InitCommonControls(); }

// The null module means the program's executable. The bytes belong to the loaded module, so the
// caller reads them in place and never frees them; both outputs stay untouched when the resource
// isn't found or loaded.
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
    // Without LR_SHARED each successful call creates a separate icon, scaled to the requested
    // size.
    return LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, width, height,
                      LR_DEFAULTCOLOR);
}

// The dialog manager reads the template from the program's own resources.
WindowHandle Win32WindowSystem::create_dialog(const DialogTemplate&, DialogRecord& dialog) {
    // WM_INITDIALOG is sent inside this call, so dialog_window_init has run by the time the handle
    // is returned. Windows gets only the record's address, so the record must stay in place until
    // the window is destroyed.
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog.dialog_id), nullptr,
                              layer_dialog_procedure,
                              reinterpret_cast<LPARAM>(&dialog));
}

void Win32WindowSystem::show_window(WindowHandle window, ShowState state) {
    ShowWindow(hwnd(window), show_command_of_state(state));
}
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
    // FALSE asks for the window's own copy of the system menu, which can be changed; TRUE would
    // reset it to the default menu.
    EnableMenuItem(GetSystemMenu(hwnd(dialog), FALSE), SC_CLOSE,
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_DISABLED));
}

WindowHandle Win32WindowSystem::control(WindowHandle dialog, int id) { return GetDlgItem(hwnd(dialog), id); }

std::string Win32WindowSystem::window_text(WindowHandle control) {
    // One extra character leaves room for the terminating null that WM_GETTEXT writes. For "101"
    // the length is 3, the buffer 4 and the copied count 3, so the resize below cuts the null off
    // again.
    std::string text(static_cast<std::size_t>(window_text_length(control)) + 1, '\0');
    LRESULT copied = SendMessageA(hwnd(control), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

bool Win32WindowSystem::is_enabled(WindowHandle control) { return IsWindowEnabled(hwnd(control)) != FALSE; }
void Win32WindowSystem::enable(WindowHandle control, bool enabled) { EnableWindow(hwnd(control), enabled); }

bool Win32WindowSystem::is_checked(WindowHandle control) {
    // Any nonzero state counts as checked, including the indeterminate state of a three-state box.
    return SendMessageA(hwnd(control), BM_GETCHECK, 0, 0) != 0;
}

void Win32WindowSystem::set_checked(WindowHandle control, bool checked) {
    SendMessageA(hwnd(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int Win32WindowSystem::selection_end(WindowHandle control) {
    DWORD end = 0;
    // The end is taken through the pointer because the message's return value packs start and end
    // into 16 bits each; the null wparam skips the start.
    SendMessageA(hwnd(control), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end);
}

void Win32WindowSystem::set_selection(WindowHandle control, int start, int end) {
    // Equal positions place the caret without selecting anything; 0 and -1 select the whole text.
    SendMessageA(hwnd(control), EM_SETSEL, start, end);
}

int Win32WindowSystem::run_message_loop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {  // -1 counts as a message
        // The qualified name picks the layer's function, since the member of the same name would
        // hide it. A message it takes has been fully handled and must not be dispatched a second
        // time.
        if (!bitmora::is_dialog_message(&message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // The loop ends on WM_QUIT, whose wParam is the code given to post_quit.
    return static_cast<int>(message.wParam);
}

bool Win32WindowSystem::is_dialog_message(WindowHandle dialog, void* message) {
    return IsDialogMessageA(hwnd(dialog), static_cast<MSG*>(message)) != FALSE;
}

// Returns at once; the loop sees the quit only after the messages already posted to the queue have
// been taken.
void Win32WindowSystem::post_quit(int code) { PostQuitMessage(code); }

void Win32WindowSystem::message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    UINT style = MB_OK;
    if (icon == BoxIcon::warning) style |= MB_ICONWARNING;
    if (icon == BoxIcon::error) style |= MB_ICONERROR;
    if (mode == BoxMode::task_modal) style |= MB_TASKMODAL | MB_SETFOREGROUND;
    // A string_view need not end in a null, so both texts are copied into strings that live until
    // the call returns. The box runs its own message loop, so dialog messages are still dispatched
    // meanwhile, but without passing through run_message_loop.
    MessageBoxA(nullptr, std::string(text).c_str(), std::string(caption).c_str(), style);
}

void Win32WindowSystem::exit_process(int code) { ExitProcess(static_cast<UINT>(code)); }

}  // namespace bitmora
