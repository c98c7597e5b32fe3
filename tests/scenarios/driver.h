// What a test does to the dialog and reads back from it, the same on every
// side: the fake windowing system, Wine's real dialog manager, the GTK side
// and the page. Texts are UTF-8, as a user types and reads them; the
// program itself receives the Windows program's ANSI bytes.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "dialog/window_system.h"

namespace bitmora::testing {

// Virtual keys, with their Win32 values.
constexpr int KEY_BACK = 0x08;
constexpr int KEY_TAB = 0x09;
constexpr int KEY_RETURN = 0x0D;
constexpr int KEY_ESCAPE = 0x1B;
constexpr int KEY_SPACE = 0x20;
constexpr int KEY_END = 0x23;
constexpr int KEY_HOME = 0x24;
constexpr int KEY_LEFT = 0x25;
constexpr int KEY_UP = 0x26;
constexpr int KEY_RIGHT = 0x27;
constexpr int KEY_DOWN = 0x28;
constexpr int KEY_INSERT = 0x2D;
constexpr int KEY_DELETE = 0x2E;
constexpr int KEY_C = 'C';
constexpr int KEY_V = 'V';
constexpr int KEY_X = 'X';
constexpr int KEY_Z = 'Z';
constexpr int KEY_F4 = 0x73;

struct BoxSeen {
    std::string text;
    std::string caption;  // as an assistive technology names the box
    BoxIcon icon = BoxIcon::none;
    BoxMode mode = BoxMode::plain;
    bool has_owner = false;
};

// How the test leaves a message box that is open.
enum class BoxAnswer {
    ok,         // the user presses OK
    left_open,  // the program was ended meanwhile: its quit must close the box
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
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
    // A press of the mouse at the control's centre on the screen, which the
    // window system hit-tests: whatever lies there takes it.
    virtual void click(int id) = 0;                  // on a button, or into an edit at its end
    virtual void click_at(int id, int caret) = 0;    // into an edit before character `caret`
    virtual void select(int id, int start, int end) = 0;  // drag over characters of the focused edit
    // Two presses in quick succession into an edit, the first before character `caret`.
    virtual void double_click(int id, int caret) = 0;
    virtual void type(const std::string& characters) = 0;  // keyboard input to the focused control
    virtual void paste(const std::string& text) = 0;       // the clipboard into the focused edit
    // Replaces an edit's text from outside the keyboard, as an assistive
    // technology or an automation tool does; the focus stays where it is.
    virtual void write_text(int id, const std::string& text) = 0;
    // A key through the message loop, Shift and Ctrl held as asked.
    virtual void press(int key, bool shift = false, bool control = false) = 0;
    virtual void post_key(int key) = 0;              // a key queued for run_loop
    virtual void alt_f4() = 0;                       // queued for run_loop
    virtual void close_box() = 0;                    // the caption's close box, queued for run_loop
    virtual int run_loop() = 0;                      // the program's message loop until it ends

    // The clipboard as another program reads it and fills it.
    virtual std::string clipboard() = 0;
    virtual void set_clipboard(const std::string& text) = 0;

    // What the window shows.
    virtual std::string text(int id) = 0;  // id 0: the caption
    virtual bool enabled(int id) = 0;
    virtual bool checked(int id) = 0;
    virtual bool tab_stop(int id) = 0;
    // An edit's selection, its lower end first (the caret twice when nothing is selected).
    virtual std::pair<int, int> selected(int id) = 0;
    virtual bool has_image(int id) = 0;
    virtual int focused() = 0;  // the focused control's id, 0 for none
    virtual bool window_exists() = 0;
    virtual bool minimized() = 0;
    virtual int quit_posts() = 0;  // quit messages the program posted
    virtual ScreenPoint client_origin() = 0;  // the client area's top-left corner, in screen pixels
    // A distance in the dialog's units, in the side's pixels: its template
    // font's base units (in Wine's dialog manager 6 x 12, at Windows' own
    // shell font 6 x 13).
    virtual ScreenPoint pixels_of(int x, int y) = 0;

    // Called while a message box is open. Answered ok, the box is closed
    // with OK; left open, it must close by itself within moments, and a box
    // that stays is counted in boxes_that_stayed (and closed by the driver).
    std::function<BoxAnswer(const BoxSeen&)> on_box;
    int boxes_that_stayed = 0;
};

// A fresh driver over the fake windowing system.
Driver& fake_driver();
// A fresh driver of this build's own window system: the fake natively, the
// real dialog manager on Windows, the GTK side, or the page.
Driver& platform_driver();

}  // namespace bitmora::testing
