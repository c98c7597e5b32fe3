// The driver over the page: the program's own browser side, with three calls
// watched (the template lookup, the quit post, the message box) and the
// user's actions done to the page's elements the way a browser does them:
// focus, click, an edit of the selection followed by its input event, a key
// event that the dialog's listener takes. The test runs in the page's own
// thread, so after each action the events it queued are handed to the
// program as its loop would, before the test looks.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "app/side_description.h"
#include "dialog/web/web_window_system.h"
#include "resources/resource_ids.h"
#include "tests/scenarios/driver.h"
#include "tests/scenarios/watched_side.h"

// clang-format off
EM_JS(void, driver_focus, (int index), { BitmoraPage.controls[index].focus({preventScroll: true}); });
EM_JS(void, driver_click, (int index), { BitmoraPage.controls[index].click(); });
// A press of the mouse button on the dialog, before it focuses anything.
EM_JS(void, driver_press, (), { if (Object.keys(BitmoraPage.boxes).length) BitmoraPage.push(8, 1); });
EM_JS(void, driver_edit, (const char* text, int length, const char* how), {
    var element = document.activeElement;
    if (!element || element.tagName !== 'INPUT' || element.type !== 'text' || element.readOnly || element.disabled) return;
    var inserted = BitmoraPage.wide(HEAPU8.subarray(text, text + length));
    var kind = UTF8ToString(how);
    if (kind === 'type' && BitmoraPage.refusesTyped(element, inserted)) return;
    BitmoraPage.edit(element, inserted, kind);
});
EM_JS(void, driver_key, (const char* key, int shift, int alt), {
    var target = document.activeElement;
    if (!BitmoraPage.root) return;
    if (!target || !BitmoraPage.root.contains(target)) target = BitmoraPage.root;
    target.dispatchEvent(new KeyboardEvent('keydown', {key: UTF8ToString(key), shiftKey: !!shift, altKey: !!alt,
                                                       bubbles: true, cancelable: true}));
});
EM_JS(void, driver_close_box, (), {
    var close = BitmoraPage.root && BitmoraPage.root.querySelector('.bm-close');
    if (close) close.click();
});
EM_JS(int, driver_client_x, (), { return BitmoraPage.client ? Math.round(BitmoraPage.client.getBoundingClientRect().left) : 0; });
EM_JS(int, driver_client_y, (), { return BitmoraPage.client ? Math.round(BitmoraPage.client.getBoundingClientRect().top) : 0; });
EM_JS(int, driver_has_image, (int index), { return BitmoraPage.controls[index].dataset.image ? 1 : 0; });
EM_JS(int, driver_box_text_length, (int number, int caption), {
    var box = document.querySelector('[role=alertdialog][data-box="' + number + '"]');
    if (!box) return -1;
    return (caption ? box.querySelector('.bm-caption') : box.querySelector('.bm-box-text')).textContent.length;
});
EM_JS(void, driver_box_text, (int number, int caption, char* buffer, int length), {
    var box = document.querySelector('[role=alertdialog][data-box="' + number + '"]');
    var text = (caption ? box.querySelector('.bm-caption') : box.querySelector('.bm-box-text')).textContent;
    HEAPU8.set(BitmoraPage.narrow(text).subarray(0, length), buffer);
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

std::string box_text(int number, bool caption) {
    const int length = driver_box_text_length(number, caption ? 1 : 0);
    if (length < 0) return "<no box on the page>";
    std::string text(static_cast<std::size_t>(length), '\0');
    if (length > 0) driver_box_text(number, caption ? 1 : 0, &text[0], length);
    return text;
}

class WebDriver;

// The program's side, unchanged except where a test needs to see or steer it.
class WebTestSystem : public WatchedSide<WebWindowSystem> {
public:
    explicit WebTestSystem(Driver& driver) : driver_(driver) { describe_side(*this); }

    // The page's box, read back from the page while the test acts, then
    // answered with OK.
    void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override {
        const int number = open_box(text, caption, icon, mode);
        BoxSeen seen;
        seen.text = box_text(number, false);
        seen.caption = box_text(number, true);
        seen.icon = static_cast<BoxIcon>(driver_box_icon(number));
        seen.mode = driver_box_task_modal(number) ? BoxMode::task_modal : BoxMode::plain;
        seen.has_owner = false;  // a box on the page belongs to no window
        if (driver_.on_box) driver_.on_box(seen);
        close_box(number);
    }
    // The program's loop over what is queued; it never waits in a test.
    int run_message_loop() override {
        for (int i = 0; i < PUMP_LIMIT; ++i) {
            PageEvent event;
            if (take_event(event)) {
                dispatch(event);
                continue;
            }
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
    Driver& driver_;
};

class WebDriver : public Driver {
public:
    WebDriver() : system_(*this) {}

    bool start(ShowState show_state) override {
        install_window_system(&system_);
        bool started = start_bitmora(show_state);
        settle();
        return started;
    }

    void finish() override {
        if (main_dialog.window) close_dialog(main_dialog, IDC_CANCEL, 0);
        unload_dialog(main_dialog);
        // What the closing queued (the quit among it) must not reach the next test.
        system_.dispatch_queued();
        system_.forget_quit();
        install_window_system(nullptr);
    }

    int run_program(ShowState show_state) override { return run_program_on(system_, show_state); }

    void lose_template() override { system_.template_available = false; }

    void click(int id) override {
        WebControl* control = system_.find(id);
        if (control) press_on_dialog();
        if (!control || !enabled(id)) return;
        if (control->class_name == "edit") {
            click_at(id, -1);
            return;
        }
        const unsigned type = control->style & BUTTON_TYPE_MASK;
        if (control->class_name != "button" || type == BUTTON_GROUP_BOX) return;
        // The button takes the focus, then the click checks a radio button
        // (clearing the rest of its group) and is reported.
        driver_focus(control->index);
        driver_click(control->index);
        settle();
    }

    void click_at(int id, int caret) override {
        WebControl* control = system_.find(id);
        if (control) press_on_dialog();
        if (!control || control->class_name != "edit" || !enabled(id)) return;
        driver_focus(control->index);
        if (system_.focused_id() == id) {
            WindowHandle edit = system_.control(main_dialog.window, id);
            system_.set_selection(edit, caret < 0 ? static_cast<int>(text(id).size()) : caret,
                                  caret < 0 ? static_cast<int>(text(id).size()) : caret);
        }
        settle();
    }

    // A click anywhere on the dialog while a box is open activates it first.
    void press_on_dialog() {
        driver_press();
        settle();
    }

    void select(int id, int start, int end) override {
        WebControl* control = system_.find(id);
        if (!control || control->class_name != "edit") return;
        system_.set_selection(control, start, end);
        settle();
    }

    void type(const std::string& characters) override {
        for (char c : characters) {
            // Each key is handled fully, box included, before the next one comes.
            if (c == '\b') driver_edit("", 0, "back");
            else driver_edit(&c, 1, "type");
            settle();
        }
    }

    void paste(const std::string& text) override {
        driver_edit(text.data(), static_cast<int>(text.size()), "paste");
        settle();
    }

    void write_text(int id, const std::string& text) override {
        if (WindowHandle control = system_.control(main_dialog.window, id)) system_.set_window_text(control, text);
        settle();
    }

    void press(int key, bool shift) override {
        if (key == KEY_BACK) driver_edit("", 0, "back");
        else if (key == KEY_DELETE) driver_edit("", 0, "forward");
        else driver_key(key_name(key), shift ? 1 : 0, 0);
        settle();
    }

    void post_key(int key) override { driver_key(key_name(key), 0, 0); }
    void alt_f4() override { driver_key("F4", 0, 1); }
    void close_box() override { driver_close_box(); }
    int run_loop() override { return system_.run_message_loop(); }

    std::string text(int id) override {
        if (!system_.dialog()) return "<no window>";
        if (id == 0) return system_.window_text(system_.dialog());
        WindowHandle control = system_.control(system_.dialog(), id);
        return control ? system_.window_text(control) : "<no window>";
    }
    bool enabled(int id) override {
        WindowHandle control = system_.dialog() ? system_.control(system_.dialog(), id) : nullptr;
        return control && system_.is_enabled(control);
    }
    bool checked(int id) override {
        WebControl* control = system_.find(id);
        return control && control->class_name == "button" && system_.is_checked(control);
    }
    bool tab_stop(int id) override { return system_.tab_stop(id); }
    bool has_image(int id) override {
        WebControl* control = system_.find(id);
        return control && driver_has_image(control->index);
    }
    int focused() override { return system_.focused_id(); }
    bool window_exists() override { return system_.dialog() != nullptr; }
    bool minimized() override { return system_.minimized(); }
    int quit_posts() override { return system_.quit_posts; }
    // The template font's base units on this side (6 x 13).
    ScreenPoint pixels_of(int x, int y) override { return {x * 6 / 4, y * 13 / 8}; }
    ScreenPoint client_origin() override { return {driver_client_x(), driver_client_y()}; }

private:
    static const char* key_name(int key) {
        switch (key) {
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

    // After an action: what it queued is handled before the test looks, as
    // the program's loop would handle it before the user's next action. A
    // quit stays posted for run_loop.
    void settle() { system_.dispatch_queued(); }

    WebTestSystem system_;
};

}  // namespace

Driver& platform_driver() {
    static WebDriver* driver = nullptr;
    delete driver;  // a fresh driver, and a fresh count of quit posts, for every test
    driver = new WebDriver;
    return *driver;
}

}  // namespace bitmora::testing
