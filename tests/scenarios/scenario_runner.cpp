#include <gtest/gtest.h>

#include "tests/scenarios/scenario.h"

namespace bitmora::testing {

namespace {

std::string visible(const std::string& text) {
    std::string shown = "\"";
    for (char c : text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown + "\"";
}

class Runner {
public:
    Runner(Driver& driver, const Scenario& scenario) : driver_(driver), scenario_(scenario) {}

    void run() {
        driver_.on_box = [this](const BoxSeen& box) {
            boxes_.push_back(box);
            ++open_boxes_;
            BoxAnswer answer = execute();
            if (answer == BoxAnswer::left_open && !left_alone_) {
                fail("a message box is still open at the end of the row: " + visible(box.text));
                answer = BoxAnswer::ok;
            }
            left_alone_ = false;
            --open_boxes_;
            return answer;
        };
        execute();
        driver_.on_box = nullptr;
        if (next_box_ < boxes_.size())
            fail("a message box opened that the row does not expect: " + visible(boxes_[next_box_].text));
    }

private:
    // Performs steps until the row ends (left_open) or until the box that is
    // open is answered: OK (ok), or left for the program's end to close
    // (left_open, with left_alone_ set).
    BoxAnswer execute() {
        while (next_ < scenario_.steps.size()) {
            const Step& step = scenario_.steps[next_++];
            if (step.kind == Step::close_box_ok || step.kind == Step::leave_box_open) {
                if (open_boxes_ > 0) {
                    left_alone_ = step.kind == Step::leave_box_open;
                    return left_alone_ ? BoxAnswer::left_open : BoxAnswer::ok;
                }
                fail("a message box answered, but none is open");
                continue;
            }
            perform(step);
        }
        return BoxAnswer::left_open;
    }

    void fail(const std::string& what) {
        ADD_FAILURE() << "row \"" << scenario_.name << "\", step " << next_ << ": " << what;
    }

    void perform(const Step& step) {
        switch (step.kind) {
            case Step::click: driver_.click(step.id); break;
            case Step::click_at: driver_.click_at(step.id, step.first); break;
            case Step::select: driver_.select(step.id, step.first, step.second); break;
            case Step::type: driver_.type(step.text); break;
            case Step::paste: driver_.paste(step.text); break;
            case Step::write: driver_.write_text(step.id, step.text); break;
            case Step::double_click: driver_.double_click(step.id, step.first); break;
            case Step::press: driver_.press(step.first, step.shift, step.control); break;
            case Step::copy_outside: driver_.set_clipboard(step.text); break;
            case Step::close_window: driver_.close_box(); break;
            case Step::expect_text: {
                std::string shown = driver_.text(step.id);
                if (shown != step.text)
                    fail("control " + std::to_string(step.id) + " shows " + visible(shown) + ", expected " +
                         visible(step.text));
                break;
            }
            case Step::expect_enabled:
            case Step::expect_disabled:
                if (driver_.enabled(step.id) != (step.kind == Step::expect_enabled))
                    fail("control " + std::to_string(step.id) + " is " +
                         (driver_.enabled(step.id) ? "enabled" : "disabled"));
                break;
            case Step::expect_checked:
            case Step::expect_unchecked:
                if (driver_.checked(step.id) != (step.kind == Step::expect_checked))
                    fail("control " + std::to_string(step.id) + " is " +
                         (driver_.checked(step.id) ? "checked" : "not checked"));
                break;
            case Step::expect_focus:
                if (driver_.focused() != step.id)
                    fail("the focus is on " + std::to_string(driver_.focused()) + ", expected " +
                         std::to_string(step.id));
                break;
            case Step::expect_tab_stop:
                if (driver_.tab_stop(step.id) != (step.first != 0))
                    fail("control " + std::to_string(step.id) + (step.first ? " has no tab stop" : " has a tab stop"));
                break;
            case Step::expect_selection: {
                const std::pair<int, int> at = driver_.selected(step.id);
                if (at.first != step.first || at.second != step.second)
                    fail("control " + std::to_string(step.id) + " has " + std::to_string(at.first) + ".." +
                         std::to_string(at.second) + " selected, expected " + std::to_string(step.first) + ".." +
                         std::to_string(step.second));
                break;
            }
            case Step::expect_clipboard: {
                const std::string held = driver_.clipboard();
                if (held != step.text) fail("the clipboard holds " + visible(held) + ", expected " + visible(step.text));
                break;
            }
            case Step::expect_box: {
                if (next_box_ >= boxes_.size()) {
                    fail("expected the message box " + visible(step.text) + ", none opened");
                    break;
                }
                const BoxSeen& seen = boxes_[next_box_++];
                BoxIcon icon = static_cast<BoxIcon>(step.first);
                if (seen.text != step.text || seen.caption != "Error" || seen.icon != icon ||
                    seen.mode != BoxMode::plain || seen.has_owner)
                    fail("message box " + visible(seen.text) + " caption " + visible(seen.caption) + " icon " +
                         std::to_string(static_cast<int>(seen.icon)) + (seen.has_owner ? " with an owner" : "") +
                         ", expected " + visible(step.text) + " caption \"Error\" icon " +
                         std::to_string(step.first) + ", a plain box, no owner");
                break;
            }
            case Step::expect_ended: {
                if (driver_.window_exists()) fail("the dialog is still there");
                if (driver_.boxes_that_stayed > 0)
                    fail(std::to_string(driver_.boxes_that_stayed) + " message box(es) stayed open after the program ended");
                const int code = driver_.run_loop();
                if (code != 0) fail("the message loop ended with " + std::to_string(code) + ", expected 0");
                if (driver_.quit_posts() != 1) fail(std::to_string(driver_.quit_posts()) + " quit messages, expected 1");
                break;
            }
            case Step::expect_client_origin: {
                const ScreenPoint at = driver_.client_origin();
                const ScreenPoint expected = driver_.pixels_of(step.first, step.second);
                if (at.x != expected.x || at.y != expected.y)
                    fail("the client area stands at " + std::to_string(at.x) + ", " + std::to_string(at.y) +
                         ", expected " + std::to_string(expected.x) + ", " + std::to_string(expected.y));
                break;
            }
            case Step::close_box_ok:
            case Step::leave_box_open: break;
        }
    }

    Driver& driver_;
    const Scenario& scenario_;
    std::size_t next_ = 0;
    std::vector<BoxSeen> boxes_;
    std::size_t next_box_ = 0;
    int open_boxes_ = 0;
    bool left_alone_ = false;  // the box that is returning was left for the program's end
};

}  // namespace

void run_scenario(Driver& driver, const Scenario& scenario) { Runner(driver, scenario).run(); }

}  // namespace bitmora::testing
