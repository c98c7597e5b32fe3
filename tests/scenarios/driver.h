// What a test does to the dialog and reads back from it, the same whether
// the dialog lives in the fake windowing system or in the real dialog
// manager under Wine.
#pragma once

#include <functional>
#include <string>

#include "dialog/window_system.h"

namespace bitmora::testing {

// Virtual keys, with their Win32 values.
constexpr int KEY_BACK = 0x08;
constexpr int KEY_TAB = 0x09;
constexpr int KEY_RETURN = 0x0D;
constexpr int KEY_ESCAPE = 0x1B;
constexpr int KEY_LEFT = 0x25;
constexpr int KEY_UP = 0x26;
constexpr int KEY_RIGHT = 0x27;
constexpr int KEY_DOWN = 0x28;
constexpr int KEY_DELETE = 0x2E;
constexpr int KEY_F4 = 0x73;

struct BoxSeen {
    std::string text;
    std::string caption;
    BoxIcon icon = BoxIcon::none;
    BoxMode mode = BoxMode::plain;
    bool has_owner = false;
};

class Driver {
public:
    virtual ~Driver() = default;

    // Start-up as the program does it, with this platform's windowing system.
    virtual bool start(ShowState show_state) = 0;
    // Ends the dialog if it is still there and releases it.
    virtual void finish() = 0;
    // The program's whole run (start-up, loop, release); its exit code.
    virtual int run_program(ShowState show_state) = 0;
    // Makes the next load of the dialog template fail.
    virtual void lose_template() = 0;

    // A user's actions.
    virtual void click(int id) = 0;                  // mouse click on a button, or into an edit at its end
    virtual void click_at(int id, int caret) = 0;    // click into an edit before character `caret`
    virtual void select(int id, int start, int end) = 0;  // drag over characters of the focused edit
    virtual void type(const std::string& characters) = 0;  // keyboard input to the focused control
    virtual void paste(const std::string& text) = 0;       // the clipboard into the focused edit
    // Replaces an edit's text from outside the keyboard, as an assistive
    // technology or an automation tool does; the focus stays where it is.
    virtual void write_text(int id, const std::string& text) = 0;
    virtual void press(int key, bool shift = false) = 0;   // a key through the message loop
    virtual void post_key(int key) = 0;              // a key queued for run_loop
    virtual void alt_f4() = 0;                       // queued for run_loop
    virtual void close_box() = 0;                    // the caption's close box, queued for run_loop
    virtual int run_loop() = 0;                      // the program's message loop until it ends

    // What the window shows.
    virtual std::string text(int id) = 0;  // id 0: the caption
    virtual bool enabled(int id) = 0;
    virtual bool checked(int id) = 0;
    virtual bool tab_stop(int id) = 0;
    virtual bool has_image(int id) = 0;
    virtual int focused() = 0;  // the focused control's id, 0 for none
    virtual bool window_exists() = 0;
    virtual bool minimized() = 0;
    virtual int quit_posts() = 0;  // quit messages the program posted

    // Called while a message box is open; the box closes when it returns.
    std::function<void(const BoxSeen&)> on_box;
};

// A fresh driver over the fake windowing system.
Driver& fake_driver();
// A fresh driver of this build's own window system: the fake natively, the
// real dialog manager on Windows.
Driver& platform_driver();

}  // namespace bitmora::testing
