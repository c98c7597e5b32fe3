// The Win32 side of the windowing seam: USER32, COMCTL32 and KERNEL32 in
// their ANSI forms, one call per effect.
#pragma once

#include "dialog/window_system.h"

namespace bitmora {

// The show state for WinMain's show command, and back.
ShowState show_state_of_command(int show_command);
// Not an exact inverse: it returns the first command listed for the state, so different show
// commands can come back as one.
int show_command_of_state(ShowState state);

// Has no data members: the link between a window and its DialogRecord lives in the window itself,
// and the handles are plain HWND and HICON values passed as void pointers.
class Win32WindowSystem : public WindowSystem {
public:
    void init_common_controls() override;
    bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) override;
    int small_icon_width() override;
    int small_icon_height() override;
    IconHandle load_icon(int id, int width, int height) override;

    // The layout goes unused here, because Windows reads the template resource named by
    // dialog.dialog_id.
    WindowHandle create_dialog(const DialogTemplate& layout, DialogRecord& dialog) override;
    void show_window(WindowHandle window, ShowState state) override;
    void destroy_window(WindowHandle window) override;
    void set_window_text(WindowHandle window, const std::string& text) override;
    void set_caption_icon(WindowHandle dialog, IconHandle icon) override;
    void set_button_image(WindowHandle dialog, int id, IconHandle icon) override;
    void enable_close_item(WindowHandle dialog, bool enabled) override;

    // Null when the dialog has no control with this id.
    WindowHandle control(WindowHandle dialog, int id) override;
    // Returns a copy, empty when the control has no text.
    std::string window_text(WindowHandle control) override;
    bool is_enabled(WindowHandle control) override;
    void enable(WindowHandle control, bool enabled) override;
    bool is_checked(WindowHandle control) override;
    void set_checked(WindowHandle control, bool checked) override;
    int selection_end(WindowHandle control) override;
    void set_selection(WindowHandle control, int start, int end) override;

    int run_message_loop() override;
    // The message must point to a MSG; true means it was processed and needs no further dispatch.
    bool is_dialog_message(WindowHandle dialog, void* message) override;
    void post_quit(int code) override;

    // Blocks the caller until the box closes.
    void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;
    [[noreturn]] void exit_process(int code) override;
};

}  // namespace bitmora
