// The driver over the fake windowing system.
#include <algorithm>

#include "app/bitmora_app.h"
#include "dialog/ansi_text.h"
#include "app/program_state.h"
#include "tests/fake/fake_window_system.h"
#include "tests/scenarios/driver.h"
#include "tests/scenarios/watched_side.h"

namespace bitmora::testing {

namespace {

class FakeDriver : public SideDriver {
public:
    FakeDriver() {
        fake_.on_message_box = [this](const BoxSeen& box) {
            BoxAnswer answer = on_box ? on_box({utf8_from_ansi(box.text), utf8_from_ansi(box.caption), box.icon,
                                                box.mode, false})
                                      : BoxAnswer::ok;
            return answer;
        };
        fake_.on_box_stayed = [this] { ++boxes_that_stayed; };
    }

    void lose_template() override { fake_.template_available = false; }

    void click(int id) override { fake_.click(id); }
    void click_at(int id, int caret) override { fake_.click_at(id, caret); }
    void select(int id, int start, int end) override { fake_.select(id, start, end); }
    // The user's texts reach the program as the Windows program's ANSI.
    void type(const std::string& characters) override { fake_.type(ansi_from_utf8(characters)); }
    void paste(const std::string& text) override { fake_.paste(ansi_from_utf8(text)); }
    void write_text(int id, const std::string& text) override {
        if (WindowHandle control = fake_.handle(id)) fake_.set_window_text(control, ansi_from_utf8(text));
    }
    void press(int key, bool shift, bool control) override { fake_.press(key, shift, control); }
    void double_click(int id, int caret) override { fake_.double_click(id, caret); }
    std::string clipboard() override { return fake_.clipboard_holds_text ? utf8_from_ansi(fake_.clipboard) : ""; }
    void set_clipboard(const std::string& text) override { fake_.set_clipboard_text(ansi_from_utf8(text)); }
    void post_key(int key) override { fake_.post_key(key); }
    void alt_f4() override { fake_.post_key(KEY_F4, false, true); }
    void close_box() override { fake_.click_close_box(); }
    int run_loop() override { return run_message_loop(); }

    std::string text(int id) override {
        FakeWindow* window = id == 0 ? fake_.dialog_window() : fake_.find(id);
        return window ? utf8_from_ansi(window->text) : "<no window>";
    }
    bool enabled(int id) override { return fake_.find(id) && fake_.find(id)->enabled; }
    bool checked(int id) override { return fake_.find(id) && fake_.find(id)->checked; }
    bool tab_stop(int id) override { return fake_.tab_stop(id); }
    std::pair<int, int> selected(int id) override {
        FakeWindow* edit = fake_.find(id);
        if (!edit) return {-1, -1};
        return {std::min(edit->selection.anchor, edit->selection.caret), std::max(edit->selection.anchor, edit->selection.caret)};
    }
    bool has_image(int id) override { return fake_.find(id) && fake_.find(id)->image; }
    int focused() override { return fake_.focused_id(); }
    bool window_exists() override { return fake_.dialog_window() != nullptr; }
    bool minimized() override { return fake_.show_state == ShowState::minimized; }
    int quit_posts() override { return fake_.quit_posts; }
    ScreenPoint pixels_of(int x, int y) override { return FakeWindowSystem::pixels_of(x, y); }
    ScreenPoint client_origin() override {
        FakeWindow* dialog = fake_.dialog_window();
        return dialog ? ScreenPoint{dialog->rect.x, dialog->rect.y} : ScreenPoint{};
    }

private:
    WindowSystem& side() override { return fake_; }
    void settle() override {}
    void drain() override {
        while (fake_.run_message_loop() != -1) {
        }
    }

    FakeWindowSystem fake_;
};

}  // namespace

Driver& fake_driver() { return fresh_driver<FakeDriver>(); }

}  // namespace bitmora::testing
