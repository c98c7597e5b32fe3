// The driver over the page: the program's own browser side, with three calls
// watched (the template lookup, the quit post, the message box), and the
// user's actions done as a browser delivers a user's mouse and keys. A click
// is a press at a point of the viewport: the browser's hit test
// (elementFromPoint) finds what lies there, and that element receives the
// events of a real press (pointerdown, mousedown, the focus, pointerup,
// mouseup, click) with the browser's default actions. A key is keydown,
// then for a character beforeinput and input, then keyup; a paste is the
// paste event, beforeinput and input. Default actions that a script's
// events do not get from the browser (the focus on a press, the caret at
// the pressed character, the text a key or a paste inserts) are done here
// as the browser does them, and only when no listener prevented them.
//
// The test runs in the page's own thread. On the page the program's loop
// takes each event that a listener queued as soon as the listener returns
// (the loop waits on a promise that the queue resolves), so after each event
// the driver hands what was queued to the dialog manager before the next
// one. What the dialog shows is read from the page's elements; only a tab
// stop, which the page does not show, is the dialog manager's word.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "app/side_description.h"
#include "dialog/ansi_text.h"
#include "dialog/web/web_window_system.h"
#include "resources/resource_ids.h"
#include "tests/scenarios/driver.h"
#include "tests/scenarios/watched_side.h"

// clang-format off
// The page-side half of the driver: its state between the steps of a press
// or a key, and where things stand on the screen.
EM_JS(void, driver_install, (), {
    window.bitmoraDriver = {target: null, point: null, caret: -1};
    // The elements a press of the mouse focuses: the nearest one that the
    // mouse can focus, from the pressed element outward.
    bitmoraDriver.mouseFocusable = function (element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            if (/^(INPUT|BUTTON|SELECT|TEXTAREA)$/.test(e.tagName)) {
                if (!e.disabled) return e;
            } else if (e.hasAttribute('tabindex') || (e.tagName === 'A' && e.hasAttribute('href'))) {
                return e;
            }
        }
        return null;
    };
    // Where a one-line edit draws the boundary before character n, and the
    // boundary nearest to a point: the edit's own font, alignment and scroll,
    // in the viewport's pixels however the page scales the edit (`scale`:
    // viewport pixels per pixel of the edit's own layout).
    bitmoraDriver.edge = function (edit, n) {
        var style = getComputedStyle(edit);
        var context = bitmoraDriver.context || (bitmoraDriver.context = document.createElement('canvas').getContext('2d'));
        context.font = style.font;
        var box = edit.getBoundingClientRect();
        var scale = edit.offsetWidth ? box.width / edit.offsetWidth : 1;
        var left = box.left + (parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft)) * scale;
        var inner = edit.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        var whole = context.measureText(edit.value).width;
        var shift = 0;
        if (whole < inner && style.textAlign === 'center') shift = (inner - whole) / 2;
        if (whole < inner && style.textAlign === 'right') shift = inner - whole;
        var x = shift - edit.scrollLeft + context.measureText(edit.value.substring(0, n)).width;
        return {x: left + x * scale, left: left, right: left + inner * scale, inner: inner * scale, scale: scale};
    };
    bitmoraDriver.caretAt = function (edit, x) {
        var low = 0, high = edit.value.length;
        while (low < high) {  // the first boundary at or after x
            var middle = (low + high) >> 1;
            if (bitmoraDriver.edge(edit, middle).x < x) low = middle + 1; else high = middle;
        }
        if (low > 0 && x - bitmoraDriver.edge(edit, low - 1).x < bitmoraDriver.edge(edit, low).x - x) low -= 1;
        return low;
    };
});
// The point of the viewport where a user presses: the centre of the
// control's box (a radio button's label, a group box's frame), or in an
// edit the boundary before character `caret`, scrolled into the edit's view
// first if the edit shows another part of its text. 0 when nothing is drawn.
EM_JS(int, driver_aim, (const char* selector, int caret), {
    var element = document.querySelector(UTF8ToString(selector));
    var box = element && (element.closest('.bm-control') || element).getBoundingClientRect();
    if (!box || !box.width || !box.height) return 0;
    var point = {x: box.left + box.width / 2, y: box.top + box.height / 2};
    if (caret >= 0 && element.tagName === 'INPUT') {
        var n = Math.min(caret, element.value.length);
        var edge = bitmoraDriver.edge(element, n);
        if (edge.x < edge.left || edge.x > edge.right) {
            element.scrollLeft += (edge.x - edge.left - edge.inner / 2) / edge.scale;
            edge = bitmoraDriver.edge(element, n);
        }
        point.x = edge.x;
    }
    bitmoraDriver.point = point;
    return 1;
});
// The browser's hit test at the point aimed at.
EM_JS(void, driver_hit, (), {
    var point = bitmoraDriver.point;
    bitmoraDriver.target = document.elementFromPoint(point.x, point.y);
    bitmoraDriver.caret = -1;
});
// One event of the press to the element hit; false if a listener cancelled
// it. The browser sends no click to a disabled form control.
EM_JS(int, driver_mouse_event, (const char* type, int detail), {
    var target = bitmoraDriver.target, point = bitmoraDriver.point, name = UTF8ToString(type);
    if (!target || (name === 'click' && target.closest('button:disabled, input:disabled'))) return 0;
    var options = {bubbles: true, cancelable: true, composed: true, view: window, clientX: point.x, clientY: point.y,
                   screenX: point.x, screenY: point.y, button: 0, buttons: /down$/.test(name) ? 1 : 0, detail: detail};
    var event = /^pointer/.test(name)
        ? new PointerEvent(name, Object.assign(options, {pointerId: 1, pointerType: 'mouse', isPrimary: true}))
        : new MouseEvent(name, options);
    return target.dispatchEvent(event) ? 1 : 0;
});
// The default action of mousedown: the caret's place is found where the
// press landed, then the nearest element the mouse can focus takes the
// focus (nothing focusable: the focus leaves what had it).
EM_JS(void, driver_mouse_focus, (), {
    var target = bitmoraDriver.target;
    if (!target) return;
    if (target.tagName === 'INPUT' && target.type === 'text')
        bitmoraDriver.caret = bitmoraDriver.caretAt(target, bitmoraDriver.point.x);
    var focusable = bitmoraDriver.mouseFocusable(target);
    if (focusable) focusable.focus();
    else if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
});
// Then the caret lands at the pressed character of the edit, if it has the focus.
EM_JS(void, driver_mouse_caret, (), {
    var target = bitmoraDriver.target;
    if (bitmoraDriver.caret < 0 || document.activeElement !== target) return;
    var at = Math.min(bitmoraDriver.caret, target.value.length);
    target.setSelectionRange(at, at);
});
// A key event to the element that has the focus (the page's body when none
// has); false if a listener cancelled it.
EM_JS(int, driver_key_event, (const char* type, const char* key, int shift, int alt, int ctrl), {
    var target = document.activeElement || document.body;
    var name = UTF8ToString(key);
    return target.dispatchEvent(new KeyboardEvent(UTF8ToString(type), {key: name,
        shiftKey: !!shift, altKey: !!alt, ctrlKey: !!ctrl, bubbles: true, cancelable: true, composed: true, view: window})) ? 1 : 0;
});
// The text a key or a paste puts into the focused edit: beforeinput, then,
// unless a listener cancelled it, the browser's own edit of the selection
// and its input event (whenever something was removed or inserted).
EM_JS(void, driver_insert, (const char* text, int length, const char* how), {
    var element = document.activeElement;
    if (!element || element.tagName !== 'INPUT' || element.type !== 'text' || element.readOnly || element.disabled) return;
    var data = UTF8ToString(text, length), kind = UTF8ToString(how);
    var inputType = {type: 'insertText', paste: 'insertFromPaste', back: 'deleteContentBackward',
                     forward: 'deleteContentForward'}[kind];
    var before = new InputEvent('beforeinput', {inputType: inputType, data: data || null,
                                                bubbles: true, cancelable: true, composed: true});
    if (!element.dispatchEvent(before)) return;
    var start = element.selectionStart, end = element.selectionEnd;
    if (kind === 'back' && start === end && start > 0) start -= 1;
    if (kind === 'forward' && start === end && end < element.value.length) end += 1;
    if (start === end && !data) return;
    element.setRangeText(data, start, end, 'end');
    element.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: inputType, data: data || null}));
});
// A paste starts with the paste event, which carries the clipboard's text.
EM_JS(int, driver_paste_event, (const char* text, int length), {
    var clipboard = new DataTransfer();
    clipboard.setData('text/plain', UTF8ToString(text, length));
    var target = document.activeElement || document.body;
    return target.dispatchEvent(new ClipboardEvent('paste', {clipboardData: clipboard, bubbles: true, cancelable: true,
                                                             composed: true})) ? 1 : 0;
});
// What the page shows of a control (-1: the caption), in UTF-8.
EM_JS(int, driver_text_bytes, (int index), { return lengthBytesUTF8(BitmoraPage.getText(index)); });
EM_JS(void, driver_text, (int index, char* buffer, int size), { stringToUTF8(BitmoraPage.getText(index), buffer, size); });
EM_JS(int, driver_enabled, (int index), {
    var element = BitmoraPage.controls[index];
    return element.disabled || (element.closest('.bm-control') || element).classList.contains('bm-disabled') ? 0 : 1;
});
EM_JS(int, driver_checked, (int index), { return BitmoraPage.controls[index].checked ? 1 : 0; });
EM_JS(void, driver_selected, (int index, int* out), {
    var edit = BitmoraPage.controls[index];
    HEAP32[out >> 2] = edit.selectionStart;
    HEAP32[(out >> 2) + 1] = edit.selectionEnd;
});
// The control that has the browser's focus, by its index; -1 for none.
EM_JS(int, driver_focused, (), {
    var active = document.activeElement, root = BitmoraPage.root;
    return root && root.contains(active) && active.dataset.index !== undefined ? +active.dataset.index : -1;
});
EM_JS(int, driver_has_image, (int index), { return BitmoraPage.controls[index].dataset.image ? 1 : 0; });
EM_JS(int, driver_client_origin, (int* out), {
    var client = BitmoraPage.client;
    if (!client) return 0;
    var box = client.getBoundingClientRect();
    HEAP32[out >> 2] = Math.round(box.left);
    HEAP32[(out >> 2) + 1] = Math.round(box.top);
    return 1;
});
// A message box as the page shows it: its text, and its name as an
// assistive technology reads it (the alertdialog's computed accessible name).
EM_JS(int, driver_box_bytes, (int number, int caption), {
    var box = document.querySelector('[role=alertdialog][data-box="' + number + '"]');
    if (!box) return -1;
    var text = caption ? box.computedName : box.querySelector('.bm-box-text').textContent;
    return text === undefined ? -2 : lengthBytesUTF8(text);
});
EM_JS(void, driver_box_text, (int number, int caption, char* buffer, int size), {
    var box = document.querySelector('[role=alertdialog][data-box="' + number + '"]');
    stringToUTF8(caption ? box.computedName : box.querySelector('.bm-box-text').textContent, buffer, size);
});
EM_JS(int, driver_box_icon, (int number), {
    var box = document.querySelector('[role=alertdialog][data-box="' + number + '"]');
    return ({none: 0, warning: 1, error: 2})[box.dataset.boxIcon];
});
EM_JS(int, driver_box_task_modal, (int number), {
    var box = document.querySelector('[role=alertdialog][data-box="' + number + '"]');
    return box.dataset.boxMode === 'task_modal' ? 1 : 0;
});
// clang-format on

namespace bitmora::testing {

namespace {

constexpr int STUCK_LOOP_CODE = -1;  // a loop left with nothing to do and no quit; the program never uses it
constexpr int PUMP_LIMIT = 10000;     // a queue that never empties is a defect, not a state
constexpr int END_OF_TEXT = 1 << 30;  // a caret after the last character, however long the text

std::string box_text(int number, bool caption) {
    const int bytes = driver_box_bytes(number, caption ? 1 : 0);
    if (bytes == -1) return "<no box on the page>";
    if (bytes == -2) return "<no accessible name: Chromium runs without ComputedAccessibilityInfo>";
    std::string text(static_cast<std::size_t>(bytes) + 1, '\0');
    driver_box_text(number, caption ? 1 : 0, text.data(), bytes + 1);
    text.pop_back();
    return text;
}

class WebDriver;

// The program's page toolkit, unchanged except where a test needs to see or
// steer it: its loops never wait, and its box is answered by the test.
class WebTestToolkit : public WatchedSide<WebToolkit> {
public:
    explicit WebTestToolkit(WebDriver& driver) : driver_(driver) { describe_side(*this); }

    // The page's box, read back from the page while the test acts; then
    // either its OK pressed, or left for the program's end to close.
    void run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;

    // What the page hands the browser's clipboard, kept for the test: the
    // test's thread cannot wait for the browser to read it back.
    void set_clipboard_text(const std::string& text) override {
        copied = text;
        WebToolkit::set_clipboard_text(text);
    }
    std::string copied;  // ANSI

    // The program's loop over what is queued; it never waits in a test.
    int run_message_loop() override {
        for (int i = 0; i < PUMP_LIMIT; ++i) {
            if (dispatch_next()) continue;
            if (quit_pending()) {
                forget_quit();
                return quit_code();
            }
            break;
        }
        std::fprintf(stderr, "web driver: the message loop had nothing left to do and no quit\n");
        return STUCK_LOOP_CODE;
    }

private:
    WebDriver& driver_;
};

using WebTestSystem = ToolkitWindowSystem<WebTestToolkit>;

class WebDriver : public SideDriver {
public:
    WebDriver() : system_(*this) { driver_install(); }

    void lose_template() override { system_.template_available = false; }

    void click(int id) override {
        if (is_edit(control(id))) click_at(id, -1);
        else if (control(id)) press_on(selector_of(id), -1);
    }

    void click_at(int id, int caret) override {
        if (is_edit(control(id))) press_on(selector_of(id), caret < 0 ? END_OF_TEXT : caret);
    }

    void select(int id, int start, int end) override {
        if (!is_edit(control(id))) return;
        system_.set_selection(control(id), start, end);
        settle();
    }

    void type(const std::string& characters) override {
        // One key a character; each is handled fully, box included, before
        // the next one comes. A character reaches an edit; buttons take
        // their keys from press().
        for (std::size_t at = 0; at < characters.size();) {
            if (!is_edit(control(focused()))) return;
            std::size_t length = 1;
            while (at + length < characters.size() && (static_cast<unsigned char>(characters[at + length]) & 0xC0) == 0x80)
                ++length;
            const std::string character = characters.substr(at, length);
            at += length;
            if (character == "\b") key("Backspace", false, false, false, "back", "");
            else key(character.c_str(), false, false, false, "type", character);
        }
    }

    void paste(const std::string& text) override {
        // Ctrl+V: the paste event, then the text into the focused edit.
        system_.copied = ansi_from_utf8(text);
        key_event("keydown", "v", false, false, true);
        browser_paste(text);
        key_event("keyup", "v", false, false, true);
    }

    void double_click(int id, int caret) override {
        if (!is_edit(control(id))) return;
        click_at(id, caret);
        if (aim(selector_of(id), caret < 0 ? END_OF_TEXT : caret)) mouse_press(true, 2);
    }

    std::string clipboard() override { return utf8_from_ansi(system_.copied); }
    void set_clipboard(const std::string& text) override { system_.copied = ansi_from_utf8(text); }

    // As an assistive technology or an automation tool: the text replaced
    // in the edit, the focus left where it is.
    void write_text(int id, const std::string& text) override {
        if (WindowHandle control = system_.control(main_dialog.window, id))
            system_.set_window_text(control, ansi_from_utf8(text));
        settle();
    }

    void press(int key_code, bool shift, bool ctrl) override {
        if (key_code == KEY_BACK) {
            key("Backspace", shift, false, ctrl, "back", "");
        } else if (key_code == KEY_DELETE) {
            key("Delete", shift, false, ctrl, "forward", "");
        } else if ((key_code == KEY_V && ctrl) || (key_code == KEY_INSERT && shift && !ctrl)) {
            // The browser's own paste, unless the page took the key.
            const char* name = key_name(key_code, shift);
            if (key_event("keydown", name, shift, false, ctrl)) browser_paste(utf8_from_ansi(system_.copied));
            key_event("keyup", name, shift, false, ctrl);
        } else if (key_code == KEY_SPACE && !ctrl) {
            // Unless the page takes it, the space bar types a blank.
            key(key_name(key_code), shift, false, ctrl, is_edit(control(focused())) ? "type" : nullptr, " ");
        } else {
            key(key_name(key_code, shift), shift, false, ctrl, nullptr, "");
        }
    }

    // Keys and the close box queued for run_loop: the events reach the page,
    // and what they queue waits for the program's loop.
    void post_key(int key_code) override { queued_key(key_name(key_code), false); }
    void alt_f4() override { queued_key("F4", true); }
    void close_box() override {
        if (aim(".bm-window .bm-close", -1)) mouse_press(false);
    }
    int run_loop() override { return system_.run_message_loop(); }

    std::string text(int id) override {
        if (!system_.shown_window()) return "<no window>";
        const int index = id == 0 ? -1 : index_of(id);
        if (id != 0 && index < 0) return "<no window>";
        std::string shown(static_cast<std::size_t>(driver_text_bytes(index)) + 1, '\0');
        driver_text(index, shown.data(), static_cast<int>(shown.size()));
        shown.pop_back();
        return shown;
    }
    bool enabled(int id) override { return index_of(id) >= 0 && driver_enabled(index_of(id)); }
    bool checked(int id) override {
        ManagedControl* button = control(id);
        return button && button->type != ControlType::edit && driver_checked(index_of(id));
    }
    bool tab_stop(int id) override { return control(id) && control(id)->flags.tab_stop; }
    bool has_image(int id) override { return index_of(id) >= 0 && driver_has_image(index_of(id)); }
    std::pair<int, int> selected(int id) override {
        if (!is_edit(control(id))) return {-1, -1};
        int at[2] = {};
        driver_selected(index_of(id), at);
        return {at[0], at[1]};
    }
    int focused() override {
        ManagedWindow* window = system_.shown_window();
        const int at = driver_focused();
        return window && at >= 0 && at < static_cast<int>(window->controls.size())
                   ? window->controls[static_cast<std::size_t>(at)]->id
                   : 0;
    }
    bool window_exists() override { return system_.shown_window() != nullptr; }
    bool minimized() override { return system_.minimized(); }
    int quit_posts() override { return system_.quit_posts; }
    ScreenPoint pixels_of(int x, int y) override {
        ManagedWindow* window = system_.shown_window();
        const BaseUnits units = window ? window->units : BaseUnits{};
        return {units.x(x), units.y(y)};
    }
    ScreenPoint client_origin() override {
        int at[2] = {};
        if (!system_.shown_window() || !driver_client_origin(at)) return {};
        return {at[0], at[1]};
    }

    // The box's OK pressed with the mouse.
    void press_box_ok(int number) {
        press_on("[data-box=\"" + std::to_string(number) + "\"] .bm-box-buttons button", -1);
    }

private:
    ManagedControl* control(int id) {
        ManagedWindow* window = system_.shown_window();
        return window ? window->find(id) : nullptr;
    }
    int index_of(int id) {
        ManagedControl* found = control(id);
        return found ? found->owner->index_of(found) : -1;
    }
    // The element of a control, for the page-side half.
    std::string selector_of(int id) { return ".bm-client [data-index=\"" + std::to_string(index_of(id)) + "\"]"; }

    static const char* key_name(int key, bool shift = false) {
        switch (key) {
            case KEY_SPACE: return " ";
            case KEY_HOME: return "Home";
            case KEY_END: return "End";
            case KEY_INSERT: return "Insert";
            case KEY_C: return shift ? "C" : "c";
            case KEY_V: return shift ? "V" : "v";
            case KEY_X: return shift ? "X" : "x";
            case KEY_Z: return shift ? "Z" : "z";
            case KEY_TAB: return "Tab";
            case KEY_RETURN: return "Enter";
            case KEY_ESCAPE: return "Escape";
            case KEY_LEFT: return "ArrowLeft";
            case KEY_UP: return "ArrowUp";
            case KEY_RIGHT: return "ArrowRight";
            case KEY_DOWN: return "ArrowDown";
            case KEY_F4: return "F4";
            default: return "Unidentified";
        }
    }

    bool aim(const std::string& selector, int caret) { return driver_aim(selector.c_str(), caret) != 0; }

    // A press of the mouse's main button where the element stands (in an
    // edit, at the boundary before character `caret`), hit-tested.
    void press_on(const std::string& selector, int caret) {
        if (aim(selector, caret)) mouse_press(true);
    }

    // The events of a press at the point aimed at, to whatever the browser
    // finds there, each handled by the program before the next one when
    // `handled` (a press that a loop will take later queues only).
    void mouse_press(bool handled, int detail = 1) {
        auto step = [&] {
            if (handled) settle();
        };
        driver_hit();
        // A cancelled pointerdown leaves out the mouse events that follow it, not the click.
        const bool pointer = driver_mouse_event("pointerdown", detail);
        step();
        if (pointer) {
            const bool focus = driver_mouse_event("mousedown", detail);
            step();
            if (focus) {
                driver_mouse_focus();
                step();
                driver_mouse_caret();
                step();
            }
        }
        driver_mouse_event("pointerup", detail);
        step();
        if (pointer) {
            driver_mouse_event("mouseup", detail);
            step();
        }
        driver_mouse_event("click", detail);
        step();
        if (detail == 2) {
            driver_mouse_event("dblclick", detail);
            step();
        }
    }

    // The browser's paste into the focused edit: the paste event with the
    // clipboard's text, then, unless a listener cancelled it, the text.
    void browser_paste(const std::string& text) {
        if (driver_paste_event(text.data(), static_cast<int>(text.size()))) {
            settle();
            driver_insert(text.data(), static_cast<int>(text.size()), "paste");
        }
        settle();
    }

    bool key_event(const char* type, const char* name, bool shift, bool alt, bool ctrl) {
        const bool going_on = driver_key_event(type, name, shift ? 1 : 0, alt ? 1 : 0, ctrl ? 1 : 0) != 0;
        settle();
        return going_on;
    }

    // A key as the keyboard gives it; `edit` says what it does to the
    // focused edit when nothing cancels it ("type" with the character, or
    // "back" and "forward" for Backspace and Delete).
    void key(const char* name, bool shift, bool alt, bool ctrl, const char* edit, const std::string& character) {
        if (key_event("keydown", name, shift, alt, ctrl) && edit) {
            if (!character.empty()) key_event("keypress", name, shift, alt, ctrl);
            driver_insert(character.data(), static_cast<int>(character.size()), edit);
            settle();
        }
        key_event("keyup", name, shift, alt, ctrl);
    }

    void queued_key(const char* name, bool alt) {
        driver_key_event("keydown", name, 0, alt ? 1 : 0, 0);
        driver_key_event("keyup", name, 0, alt ? 1 : 0, 0);
    }

    // What the last event queued is handled before the next, as the
    // program's loop takes it on the page. A quit stays posted for run_loop.
    WindowSystem& side() override { return system_; }
    void settle() override { system_.dispatch_queued(); }
    void drain() override {
        system_.dispatch_queued();
        system_.forget_quit();
    }

    WebTestSystem system_;
};

void WebTestToolkit::run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    const int number = open_box(text, caption, icon, mode);
    BoxSeen seen;
    seen.text = box_text(number, false);
    seen.caption = box_text(number, true);
    seen.icon = static_cast<BoxIcon>(driver_box_icon(number));
    seen.mode = driver_box_task_modal(number) ? BoxMode::task_modal : BoxMode::plain;
    seen.has_owner = false;  // a box on the page belongs to no window
    const BoxAnswer answer = driver_.on_box ? driver_.on_box(seen) : BoxAnswer::ok;
    if (answer == BoxAnswer::ok) driver_.press_box_ok(number);
    // The box's own loop over what the user's actions queued: answered, or
    // ended by the program's quit. The test runs in the page's only thread,
    // so once the queue is empty nothing else could end it.
    for (int i = 0; i < PUMP_LIMIT && !box_loop_ends(number); ++i)
        if (!dispatch_next()) break;
    if (!box_loop_ends(number)) {
        ++driver_.boxes_that_stayed;
        std::fprintf(stderr, "web driver: the box \"%s\" stayed open %s\n", seen.text.c_str(),
                     answer == BoxAnswer::ok ? "after its OK was pressed" : "after the program ended");
    }
    close_box(number);
}

}  // namespace

Driver& platform_driver() { return fresh_driver<WebDriver>(); }

}  // namespace bitmora::testing
