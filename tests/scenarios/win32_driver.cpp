// The driver over the real dialog manager: the program's own Win32 seam,
// with three calls watched (the template lookup, the quit post, the message
// box) and the user's actions sent as the messages a mouse and keyboard would
// produce: a press goes to the window that the window manager finds at the
// control's centre, characters arrive in the program's ANSI code page. The
// dialog lives on the test's own thread, so every action is a synchronous
// call, followed by the messages it queued being handled as the program's
// loop would handle them.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "dialog/win32/win32_window_system.h"
#include "resources/resource_ids.h"
#include "tests/scenarios/driver.h"
#include "tests/scenarios/watched_side.h"

namespace bitmora::testing {

namespace {

constexpr UINT BOX_POLL_MS = 10;          // how soon a box is looked for once its loop runs
constexpr UINT LOOP_LIMIT_MS = 5000;      // a run_loop that has not ended by then is broken
constexpr int STUCK_LOOP_CODE = 99;       // the code such a loop ends with; the program never uses it
constexpr int BOX_TEXT_ID = 0xFFFF;       // the static text of a message box
constexpr int PUMP_LIMIT = 10000;         // a queue that never empties is a defect, not a state
constexpr UINT FOCUS_WAIT_MS = 2000;      // how long the activation may take to come back after a box
constexpr UINT BOX_END_MS = 2000;         // how long a box left open may take to close by itself
constexpr UINT NO_SUCH_MESSAGE = WM_APP + 0x3FFF;  // a filter that takes nothing from the queue

HWND hwnd(WindowHandle window) { return static_cast<HWND>(window); }

bool has_class(HWND window, const char* name) {
    char actual[64] = {};
    GetClassNameA(window, actual, sizeof actual);
    return lstrcmpiA(actual, name) == 0;
}

// Texts between the test's UTF-8 and the program's ANSI code page, with
// the system's own conversions.
std::wstring wide(const std::string& text, UINT code_page) {
    int length = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    if (length > 0) MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), &result[0], length);
    return result;
}
std::string narrow(const std::wstring& text, UINT code_page) {
    int length = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    if (length > 0)
        WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), &result[0], length, nullptr, nullptr);
    return result;
}
std::string utf8_of_ansi(const std::string& text) { return narrow(wide(text, CP_ACP), CP_UTF8); }

std::string text_of(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = GetWindowTextA(window, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return utf8_of_ansi(text);
}

LPARAM key_data(int key, bool up, bool alt) {
    LPARAM data = 1;  // repeat count
    data |= static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC) & 0xFF) << 16;
    if (alt) data |= LPARAM(1) << 29;
    if (up) data |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    return data;
}

class Win32Driver;
Win32Driver* current_driver = nullptr;  // the one the box timer reports to

// The program's seam, unchanged except where a test needs to see or steer it.
class Win32TestSystem : public WatchedSide<Win32WindowSystem> {
public:
    explicit Win32TestSystem(Win32Driver& driver) : driver_(driver) {}

    void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;

private:
    Win32Driver& driver_;
};

class Win32Driver : public SideDriver {
public:
    Win32Driver() : system_(*this) { current_driver = this; }
    ~Win32Driver() override {
        if (current_driver == this) current_driver = nullptr;
    }

    void lose_template() override { system_.template_available = false; }

    void click(int id) override { click_at(id, -1); }

    void click_at(int id, int caret) override {
        HWND control = control_of(id);
        if (!control) return;
        bring_forward();
        // The window manager's hit test: a disabled control, a static text
        // and a group box let the press through to what lies beneath.
        RECT area;
        GetWindowRect(control, &area);
        POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        HWND target = WindowFromPoint(centre);
        if (!target) return;
        press_at(target, centre);
        // A press into an edit leaves the caret at the character under it;
        // the row's caret is where the user would put it next.
        if (is_edit(target) && GetFocus() == target) {
            int at = caret < 0 ? GetWindowTextLengthA(target) : caret;
            SendMessageA(target, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
        }
        settle();
    }

    void select(int id, int start, int end) override {
        HWND control = control_of(id);
        if (!control || !is_edit(control)) return;
        SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        settle();
    }

    void type(const std::string& characters) override {
        for (wchar_t c : wide(characters, CP_UTF8)) {
            HWND focus = GetFocus();
            if (!focus) return;
            // The program's ANSI loop hands each character on in its code
            // page, '?' for one the code page cannot hold. Each key is
            // handled fully, box included, before the next one comes.
            std::string ansi = narrow(std::wstring(1, c), CP_ACP);
            SendMessageA(focus, WM_CHAR, static_cast<unsigned char>(ansi.empty() ? '?' : ansi[0]), 1);
            settle();
        }
    }

    // Another program's copy, then the paste into what has the focus.
    void paste(const std::string& text) override {
        set_clipboard(text);
        HWND focus = GetFocus();
        if (!focus || !main_dialog.window) return;
        SendMessageA(focus, WM_PASTE, 0, 0);
        settle();
    }

    // Another program's copy: Unicode text, which the edit takes as it can.
    void set_clipboard(const std::string& text) override {
        if (!open_clipboard()) return;
        EmptyClipboard();
        const std::wstring unicode = wide(text, CP_UTF8);
        const std::size_t bytes = (unicode.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory) {
            std::memcpy(GlobalLock(memory), unicode.c_str(), bytes);
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        }
        CloseClipboard();
    }

    std::string clipboard() override {
        if (!open_clipboard()) return "<the clipboard did not open>";
        std::string text;
        if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* unicode = static_cast<const wchar_t*>(GlobalLock(memory))) {
                text = narrow(unicode, CP_UTF8);
                GlobalUnlock(memory);
            }
        }
        CloseClipboard();
        return text;
    }

    void double_click(int id, int caret) override {
        click_at(id, caret);
        HWND control = control_of(id);
        if (!control || GetFocus() != control) return;
        // The second press of a double click: the edit takes the word at the caret the first one left.
        RECT area;
        GetClientRect(control, &area);
        const LPARAM at = MAKELPARAM(area.right / 2, area.bottom / 2);
        PostMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageA(control, WM_LBUTTONUP, 0, at);
        pump();
        settle();
    }

    void write_text(int id, const std::string& text) override {
        if (HWND control = control_of(id)) SetWindowTextW(control, wide(text, CP_UTF8).c_str());
        settle();
    }

    void press(int key, bool shift, bool control) override {
        HWND target = key_target();
        if (!target) return;
        // The dialog manager and the edit read Shift and Ctrl from the
        // thread's key state (Shift+Tab, Ctrl+Right), and the key's
        // character is made from it (Ctrl+Z).
        set_modifiers(shift, control);
        PostMessageA(target, WM_KEYDOWN, static_cast<WPARAM>(key), key_data(key, false, false));
        PostMessageA(target, WM_KEYUP, static_cast<WPARAM>(key), key_data(key, true, false));
        pump();
        set_modifiers(false, false);
        settle();
    }

    void post_key(int key) override {
        HWND target = key_target();
        if (!target) return;
        PostMessageA(target, WM_KEYDOWN, static_cast<WPARAM>(key), key_data(key, false, false));
        PostMessageA(target, WM_KEYUP, static_cast<WPARAM>(key), key_data(key, true, false));
    }

    void alt_f4() override {
        // With Alt held, F4 arrives as a system key; the window's default
        // handling turns it into Close from the window menu.
        HWND target = key_target();
        if (!target) return;
        PostMessageA(target, WM_SYSKEYDOWN, KEY_F4, key_data(KEY_F4, false, true));
        PostMessageA(target, WM_SYSKEYUP, KEY_F4, key_data(KEY_F4, true, true));
    }

    void close_box() override {
        if (dialog_window()) PostMessageA(dialog_window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    int run_loop() override {
        // A quit that an earlier action's handling already took from the queue
        // goes back, so the loop ends on it as it would have.
        if (quit_pending_) {
            quit_pending_ = false;
            PostQuitMessage(quit_code_);
        }
        UINT_PTR limit = SetTimer(nullptr, 0, LOOP_LIMIT_MS, end_stuck_loop);
        int code = run_message_loop();
        KillTimer(nullptr, limit);
        return code;
    }

    std::string text(int id) override {
        HWND window = id == 0 ? dialog_window() : control_of(id);
        if (!window) return "<no window>";
        return utf8_of_ansi(system_.window_text(window));
    }
    bool enabled(int id) override {
        HWND control = control_of(id);
        return control && IsWindowEnabled(control);
    }
    bool checked(int id) override {
        HWND control = control_of(id);
        return control && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool tab_stop(int id) override {
        HWND control = control_of(id);
        return control && (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP);
    }
    bool has_image(int id) override {
        HWND control = control_of(id);
        return control && SendMessageA(control, BM_GETIMAGE, IMAGE_ICON, 0) != 0;
    }
    std::pair<int, int> selected(int id) override {
        HWND control = control_of(id);
        if (!control) return {-1, -1};
        DWORD start = 0, end = 0;
        SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    int focused() override {
        HWND dialog = dialog_window();
        HWND focus = GetFocus();
        if (!dialog || !focus || !IsChild(dialog, focus)) return 0;
        return GetDlgCtrlID(focus);
    }
    bool window_exists() override { return dialog_window() != nullptr; }
    bool minimized() override { return dialog_window() && IsIconic(dialog_window()); }
    int quit_posts() override { return system_.quit_posts; }
    ScreenPoint pixels_of(int x, int y) override {
        RECT area{0, 0, x, y};
        if (HWND dialog = dialog_window()) MapDialogRect(dialog, &area);
        return {area.right, area.bottom};
    }
    ScreenPoint client_origin() override {
        POINT corner{0, 0};
        if (HWND dialog = dialog_window()) ClientToScreen(dialog, &corner);
        return {corner.x, corner.y};
    }

    // The seam's message box: the real one, its own loop included, with the
    // test's steps run inside that loop once the box is on screen.
    void show_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
        OpenBox box;
        box.icon = icon;
        box.mode = mode;
        box.argument_text = std::string(text);
        box.timer = SetTimer(nullptr, 0, BOX_POLL_MS, box_timer);
        open_boxes_.push_back(&box);
        system_.Win32WindowSystem::message_box(text, caption, icon, mode);
        if (open_boxes_.size() == 1) wait_for_focus();
        KillTimer(nullptr, box.timer);
        if (!box.seen)
            std::fprintf(stderr, "win32 driver: the box \"%s\" closed before it was seen\n", box.argument_text.c_str());
        open_boxes_.pop_back();
    }

private:
    struct OpenBox {
        UINT_PTR timer = 0;
        HWND window = nullptr;
        bool seen = false;
        int polls = 0;
        BoxIcon icon = BoxIcon::none;
        BoxMode mode = BoxMode::plain;
        std::string argument_text;
    };

    HWND dialog_window() {
        HWND dialog = hwnd(main_dialog.window);
        return dialog && IsWindow(dialog) ? dialog : nullptr;
    }

    HWND control_of(int id) {
        HWND dialog = dialog_window();
        return dialog ? GetDlgItem(dialog, id) : nullptr;
    }

    static bool is_edit(HWND control) { return has_class(control, "Edit"); }

    // Keys go to the window with the focus, or to the dialog when nothing
    // in the thread has it.
    HWND key_target() {
        HWND focus = GetFocus();
        return focus ? focus : dialog_window();
    }

    // What a mouse click on an inactive dialog does before anything else,
    // wherever it lands: the dialog comes to the top and is activated.
    void bring_forward() {
        HWND dialog = dialog_window();
        if (!dialog || GetActiveWindow() == dialog) return;
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetActiveWindow(dialog);
    }

    // The left button pressed and released at a screen point over `target`,
    // as the mouse's messages reach it through the program's loop: the
    // window takes the focus, captures the mouse and, for a button, reports
    // the click on release.
    void press_at(HWND target, POINT screen) {
        POINT client = screen;
        ScreenToClient(target, &client);
        const LPARAM at = MAKELPARAM(client.x, client.y);
        PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(target, WM_LBUTTONUP, 0, at);
        pump();
    }

    static void set_modifiers(bool shift, bool control) {
        BYTE keys[256];
        GetKeyboardState(keys);
        for (int key : {VK_SHIFT, VK_LSHIFT}) keys[key] = shift ? 0x80 : 0;
        for (int key : {VK_CONTROL, VK_LCONTROL}) keys[key] = control ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    // A clipboard opened without a window has no owner to set data for.
    // Wine's clipboard may still be busy handing the last copy to the X
    // server; a user's paste comes a moment after the copy.
    bool open_clipboard() {
        if (!main_dialog.window) return false;
        bool opened = false;
        for (int tries = 0; tries < 100 && !(opened = OpenClipboard(hwnd(main_dialog.window))); ++tries) Sleep(10);
        if (!opened) std::fprintf(stderr, "win32 driver: the clipboard did not open (%lu)\n", GetLastError());
        return opened;
    }

    // Handles what is queued, as the program's loop does, without waiting
    // for more. A quit taken here is kept for run_loop, or, while a box is
    // open, goes back for the box's own loop, which it ends.
    void pump() {
        MSG message;
        for (int i = 0; i < PUMP_LIMIT && !quit_pending_ && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (message.message == WM_QUIT) {
                if (!open_boxes_.empty()) {
                    PostQuitMessage(static_cast<int>(message.wParam));
                    break;
                }
                quit_pending_ = true;
                quit_code_ = static_cast<int>(message.wParam);
                break;
            }
            if (!is_dialog_message(&message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
    }

    // After an action: what it queued is handled before the test looks, as
    // the program's loop would handle it before the user's next action.
    WindowSystem& side() override { return system_; }
    void drain() override {
        MSG message;
        for (int i = 0; i < PUMP_LIMIT && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        quit_pending_ = false;
    }

    void settle() override {
        pump();
        if (open_boxes_.empty()) wait_for_focus();
    }

    // Wine hands the activation back to the dialog partly through the X
    // server's focus events, which arrive a moment after a box has gone.
    // Until the dialog is active again, its focus given back with the
    // activation (or FOCUS_WAIT_MS have passed, longer on a busy machine),
    // those events and the messages they send are handled; nothing posted
    // is taken from the queue, so the program's own order stays.
    void wait_for_focus() {
        HWND dialog = dialog_window();
        for (UINT waited = 0; dialog && waited < FOCUS_WAIT_MS; waited += 5) {
            HWND focus = GetFocus();
            if (GetActiveWindow() == dialog || (focus && (focus == dialog || IsChild(dialog, focus)))) return;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            MSG message;
            PeekMessageA(&message, nullptr, NO_SUCH_MESSAGE, NO_SUCH_MESSAGE, PM_NOREMOVE);
            dialog = dialog_window();
        }
    }

    static void CALLBACK end_stuck_loop(HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        std::fprintf(stderr, "win32 driver: the message loop did not end within %u ms\n", LOOP_LIMIT_MS);
        PostQuitMessage(STUCK_LOOP_CODE);
    }

    // Runs inside the box's own loop: once the box window exists, the test
    // acts, then the box is answered with OK.
    static void CALLBACK box_timer(HWND, UINT, UINT_PTR timer, DWORD) {
        if (current_driver) current_driver->on_box_timer(timer);
    }

    void on_box_timer(UINT_PTR timer) {
        OpenBox* box = nullptr;
        for (OpenBox* open : open_boxes_)
            if (open->timer == timer) box = open;
        if (box && box->seen) {
            end_stayed_box(*box);
            return;
        }
        if (!box) {
            KillTimer(nullptr, timer);
            return;
        }
        box->window = find_box_window();
        if (!box->window) {
            if (++box->polls % 100 == 0)
                std::fprintf(stderr, "win32 driver: no window yet for the box \"%s\"\n", box->argument_text.c_str());
            return;
        }
        KillTimer(nullptr, timer);
        box->seen = true;

        BoxSeen seen;
        char buffer[1024] = {};
        if (GetDlgItemTextA(box->window, BOX_TEXT_ID, buffer, sizeof buffer) > 0 ||
            GetDlgItem(box->window, BOX_TEXT_ID))
            seen.text = utf8_of_ansi(buffer);
        else
            seen.text = "<the box has no text control>";
        seen.caption = text_of(box->window);
        seen.icon = box->icon;
        seen.mode = box->mode;
        seen.has_owner = GetWindow(box->window, GW_OWNER) != nullptr;
        if (!on_box || on_box(seen) == BoxAnswer::ok) {
            if (IsWindow(box->window)) SendMessageA(box->window, WM_COMMAND, IDOK, 0);
            return;
        }
        // Left open: the program's quit must end the box's loop. One that
        // is still there after a while stayed, and is closed here.
        box->timer = SetTimer(nullptr, 0, BOX_END_MS, box_timer);
    }

    void end_stayed_box(OpenBox& box) {
        KillTimer(nullptr, box.timer);
        if (!IsWindow(box.window)) return;
        ++boxes_that_stayed;
        std::fprintf(stderr, "win32 driver: the box \"%s\" stayed open after the program ended\n",
                     box.argument_text.c_str());
        SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    }

    // The newest box: a dialog window of this thread that is neither the
    // program's dialog nor a box already being answered.
    HWND find_box_window() {
        struct Search {
            Win32Driver* driver;
            HWND found;
        } search{this, nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                auto* search = reinterpret_cast<Search*>(data);
                if (!has_class(window, "#32770") || !IsWindowVisible(window)) return TRUE;
                if (window == hwnd(main_dialog.window)) return TRUE;
                for (OpenBox* open : search->driver->open_boxes_)
                    if (open->window == window) return TRUE;
                search->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    Win32TestSystem system_;
    std::vector<OpenBox*> open_boxes_;
    bool quit_pending_ = false;
    int quit_code_ = 0;
};

void Win32TestSystem::message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    driver_.show_box(text, caption, icon, mode);
}

}  // namespace

Driver& platform_driver() { return fresh_driver<Win32Driver>(); }

}  // namespace bitmora::testing
