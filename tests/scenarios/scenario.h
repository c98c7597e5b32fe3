// Scenario rows: a user's actions and what the dialog shows afterwards,
// message boxes included, run step by step against a Driver.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/scenarios/driver.h"

namespace bitmora::testing {

struct Step {
    enum Kind {
        click, click_at, double_click, select, type, paste, write, press, copy_outside, close_window,
        close_box_ok, leave_box_open, expect_text, expect_enabled, expect_disabled, expect_checked,
        expect_unchecked, expect_focus, expect_box, expect_tab_stop, expect_ended, expect_client_origin,
        expect_selection, expect_clipboard
    };
    Kind kind;
    int id = 0;
    std::string text;
    int first = 0;
    int second = 0;
    bool shift = false;
    bool control = false;
};

// Actions.
inline Step click(int id) { return {Step::click, id, {}}; }
inline Step click_at(int id, int caret) { return {Step::click_at, id, {}, caret}; }
inline Step select(int id, int start, int end) { return {Step::select, id, {}, start, end}; }
inline Step type(std::string characters) { return {Step::type, 0, std::move(characters)}; }
inline Step paste(std::string text) { return {Step::paste, 0, std::move(text)}; }
inline Step write(int id, std::string text) { return {Step::write, id, std::move(text)}; }
inline Step double_click(int id, int caret) { return {Step::double_click, id, {}, caret}; }
inline Step press(int key) { return {Step::press, 0, {}, key}; }
inline Step shift_press(int key) { return {Step::press, 0, {}, key, 0, true}; }
inline Step ctrl_press(int key) { return {Step::press, 0, {}, key, 0, false, true}; }
inline Step ctrl_shift_press(int key) { return {Step::press, 0, {}, key, 0, true, true}; }
// Another program copies a text.
inline Step copy_outside(std::string text) { return {Step::copy_outside, 0, std::move(text)}; }
inline std::vector<Step> press_times(int key, int times) { return std::vector<Step>(static_cast<std::size_t>(times), press(key)); }
inline Step close_window() { return {Step::close_window, 0, {}}; }  // the caption's close box
inline Step ok() { return {Step::close_box_ok, 0, {}}; }  // OK on the message box that is open
// Leaves the open message box alone: the row has ended the program, whose
// quit must close the box.
inline Step leave_box() { return {Step::leave_box_open, 0, {}}; }
// Checks.
inline Step shows(int id, std::string text) { return {Step::expect_text, id, std::move(text)}; }
inline Step enabled(int id) { return {Step::expect_enabled, id, {}}; }
inline Step disabled(int id) { return {Step::expect_disabled, id, {}}; }
inline Step checked(int id) { return {Step::expect_checked, id, {}}; }
inline Step unchecked(int id) { return {Step::expect_unchecked, id, {}}; }
inline Step focus_on(int id) { return {Step::expect_focus, id, {}}; }
inline Step tab_stop(int id, bool stops) { return {Step::expect_tab_stop, id, {}, stops}; }
// An edit's selection from `start` to `end` (the caret alone when they are one).
inline Step selected(int id, int start, int end) { return {Step::expect_selection, id, {}, start, end}; }
inline Step caret_at(int id, int caret) { return selected(id, caret, caret); }
// What another program pastes from the clipboard.
inline Step clipboard_holds(std::string text) { return {Step::expect_clipboard, 0, std::move(text)}; }
// The program has ended: no window, no box left, the loop's code 0 after one quit.
inline Step ended() { return {Step::expect_ended, 0, {}}; }
// The client area's top-left corner on the screen, at a point in dialog units.
inline Step client_at(int x, int y) { return {Step::expect_client_origin, 0, {}, x, y}; }
// The next message box that opened: its text and icon; caption "Error", a plain box.
inline Step box(std::string text, BoxIcon icon) { return {Step::expect_box, 0, std::move(text), static_cast<int>(icon)}; }

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Test output names a row by its name.
inline void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// Runs one row against the driver, reporting each mismatch as a test failure
// that names the row and the step.
void run_scenario(Driver& driver, const Scenario& scenario);

// The table itself.
const std::vector<Scenario>& scenario_table();

}  // namespace bitmora::testing
