// bitmora_probe: looks at the running Bitmora window from outside, for the
// black-box tests. It finds the top-level window whose caption is "Bitmora"
// and reports on one of its controls:
//
//   bitmora_probe rect ID     prints "left top right bottom" of the control
//                             in screen coordinates
//   bitmora_probe text ID     prints the control's text
//   bitmora_probe checked ID  prints 1 if the button is checked, else 0
//   bitmora_probe focus       prints the id of the control that has the
//                             keyboard focus in the window (0 if none)
//
// Exit status: 0 done, 1 usage, 2 no window, 3 no such control, 4 no answer.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const UINT kAnswerTimeoutMs = 5000;

int usage() {
    std::fprintf(stderr, "usage: bitmora_probe rect|text|checked ID | bitmora_probe focus\n");
    return 1;
}

std::string to_utf8(const wchar_t* text, int length) {
    if (length <= 0) return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], size, nullptr, nullptr);
    return out;
}

int print_text(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length)) {
        std::fprintf(stderr, "bitmora_probe: the window does not answer\n");
        return 4;
    }
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(&buffer[0]),
                             SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &copied)) {
        std::fprintf(stderr, "bitmora_probe: the window does not answer\n");
        return 4;
    }
    std::printf("%s\n", to_utf8(buffer.c_str(), static_cast<int>(copied)).c_str());
    return 0;
}

int print_checked(HWND control) {
    DWORD_PTR state = 0;
    if (!SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &state)) {
        std::fprintf(stderr, "bitmora_probe: the window does not answer\n");
        return 4;
    }
    std::printf("%d\n", state == BST_CHECKED ? 1 : 0);
    return 0;
}

int print_focus(HWND window) {
    GUITHREADINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    int id = 0;
    if (GetGUIThreadInfo(thread, &info) && info.hwndFocus && IsChild(window, info.hwndFocus)) {
        id = GetDlgCtrlID(info.hwndFocus);
    }
    std::printf("%d\n", id);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Plain "\n" line ends for the shell scripts that read the output.
    _setmode(_fileno(stdout), _O_BINARY);

    if (argc < 2) return usage();
    const std::string command = argv[1];

    HWND window = FindWindowA(nullptr, "Bitmora");
    if (!window) {
        std::fprintf(stderr, "bitmora_probe: no top-level window with the caption \"Bitmora\"\n");
        return 2;
    }
    if (command == "focus" && argc == 2) return print_focus(window);
    if (argc != 3) return usage();

    char* end = nullptr;
    long id = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0') return usage();
    HWND control = GetDlgItem(window, static_cast<int>(id));
    if (!control) {
        std::fprintf(stderr, "bitmora_probe: the window has no control %ld\n", id);
        return 3;
    }

    if (command == "rect") {
        RECT rect;
        if (!GetWindowRect(control, &rect)) return 3;
        std::printf("%ld %ld %ld %ld\n", static_cast<long>(rect.left), static_cast<long>(rect.top),
                    static_cast<long>(rect.right), static_cast<long>(rect.bottom));
        return 0;
    }
    if (command == "text") return print_text(control);
    if (command == "checked") return print_checked(control);
    return usage();
}
