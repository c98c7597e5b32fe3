// The scenario table and the program's frame, run against this build's
// driver: the fake windowing system natively, the real dialog manager in
// the Windows build, the GTK side, the page in the web build.
#include <gtest/gtest.h>

#include <cctype>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "resources/resource_ids.h"
#include "tests/scenarios/scenario.h"

namespace bitmora::testing {
namespace {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        driver_ = &platform_driver();
    }
    void start(ShowState show_state = ShowState::normal) { ASSERT_TRUE(driver_->start(show_state)); }
    void TearDown() override {
        if (started_) driver_->finish();
    }
    Driver& driver() { return *driver_; }
    bool started_ = true;

private:
    Driver* driver_ = nullptr;
};

class ScenarioTest : public DialogTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(ScenarioTest, Row) {
    start();
    run_scenario(driver(), GetParam());
}

std::string row_name(const ::testing::TestParamInfo<Scenario>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Table, ScenarioTest, ::testing::ValuesIn(scenario_table()), row_name);

TEST_F(DialogTest, StartsWithTheFirstKindTheTemplateTextsAndOnlyTheLowBitsEnabled) {
    start();
    Driver& d = driver();
    EXPECT_EQ(d.text(0), "Bitmora");
    EXPECT_EQ(d.text(IDC_VALUE_FRAME), "VALUE");
    EXPECT_EQ(d.text(IDC_REPRESENTATION_FRAME), "REPRESENTATION");
    EXPECT_EQ(d.text(IDC_KIND_HEADING), "Integer KIND");
    EXPECT_EQ(d.text(IDC_RANGE_LABEL), "Range");
    EXPECT_EQ(d.text(IDC_EXIT), "Exit");
    EXPECT_EQ(d.text(IDC_LANGUAGE_CODE), "EN");
    EXPECT_TRUE(d.checked(IDC_UK));
    EXPECT_FALSE(d.checked(IDC_RO));
    EXPECT_TRUE(d.checked(IDC_KIND_1));
    for (int id : {IDC_KIND_2, IDC_KIND_4, IDC_KIND_8}) EXPECT_FALSE(d.checked(id)) << id;
    EXPECT_EQ(d.text(IDC_KIND_LABEL), "Integer(1)");
    EXPECT_EQ(d.text(IDC_RANGE), "-128 ... +127");
    EXPECT_EQ(d.text(IDC_VALUE), "0   ");
    EXPECT_EQ(d.text(IDC_FIELD_7_0), "00000000");
    EXPECT_TRUE(d.enabled(IDC_FIELD_7_0));
    EXPECT_EQ(d.text(IDC_FIELD_15_8), std::string(8, ' '));
    EXPECT_EQ(d.text(IDC_FIELD_31_16), std::string(16, ' '));
    EXPECT_EQ(d.text(IDC_FIELD_63_32), std::string(32, ' '));
    for (int id : {IDC_FIELD_15_8, IDC_FIELD_31_16, IDC_FIELD_63_32}) EXPECT_FALSE(d.enabled(id)) << id;
    EXPECT_EQ(d.focused(), IDC_COMPLEMENT);
    EXPECT_TRUE(d.has_image(IDC_UK));
    EXPECT_TRUE(d.has_image(IDC_RO));
    EXPECT_FALSE(d.minimized());
}

TEST_F(DialogTest, AMinimizedShowCommandStartsMinimized) {
    start(ShowState::minimized);
    EXPECT_TRUE(driver().minimized());
    EXPECT_TRUE(driver().window_exists());
}

TEST_F(DialogTest, AMissingTemplateShowsOnlyTheStartUpErrorAndEndsWithZero) {
    started_ = false;
    std::vector<BoxSeen> boxes;
    driver().on_box = [&](const BoxSeen& box) {
        boxes.push_back(box);
        return BoxAnswer::ok;
    };
    driver().lose_template();
    EXPECT_EQ(driver().run_program(ShowState::normal), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error initializing application Bitmora");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].icon, BoxIcon::none);
    EXPECT_EQ(boxes[0].mode, BoxMode::plain);
    EXPECT_FALSE(boxes[0].has_owner);
    EXPECT_FALSE(driver().window_exists());
}

// The layer's timing against this platform's dialog manager: a write in a
// handler is read back at once but reaches the window only when the handler
// returns, and it raises no change event, not even on the edit being handled.
struct HandlerLog {
    Driver* driver = nullptr;
    int calls = 0;
    std::string read_back;
    std::string window_meanwhile;
};
HandlerLog handler_log;

void writing_handler(DialogRecord& dialog, const std::int32_t& id, const std::int32_t&) {
    ++handler_log.calls;
    set_text(dialog, IDC_KIND_LABEL, "written");
    set_text(dialog, id, "own text");
    get_text(dialog, IDC_KIND_LABEL, handler_log.read_back, 8);
    handler_log.window_meanwhile = handler_log.driver->text(IDC_KIND_LABEL);
}

TEST_F(DialogTest, AWriteInAHandlerIsShownWhenItReturnsAndRaisesNoEvent) {
    start();
    handler_log = HandlerLog{};
    handler_log.driver = &driver();
    set_handler(main_dialog, IDC_VALUE, writing_handler);
    driver().click(IDC_VALUE);
    driver().type("7");
    EXPECT_EQ(handler_log.calls, 1);
    EXPECT_EQ(handler_log.read_back, "written ");
    EXPECT_EQ(handler_log.window_meanwhile, "Integer(1)");
    EXPECT_EQ(driver().text(IDC_KIND_LABEL), "written");
    EXPECT_EQ(driver().text(IDC_VALUE), "own text");
}

// The program disabling the control that has the focus (the dialog manager
// does not pass it to another control): no control keeps the focus, and
// the next Tab starts again from the first tab stop.
TEST_F(DialogTest, DisablingTheFocusedControlLeavesNoControlFocused) {
    start();
    driver().click(IDC_FIELD_7_0);
    ASSERT_EQ(driver().focused(), IDC_FIELD_7_0);
    set_flag(main_dialog, IDC_FIELD_7_0, FALSE_VALUE, INDEX_ENABLE);
    EXPECT_FALSE(driver().enabled(IDC_FIELD_7_0));
    EXPECT_EQ(driver().focused(), 0);
    driver().press(KEY_TAB);
    EXPECT_EQ(driver().focused(), IDC_COMPLEMENT);
}

// Typing over a selection replaces it in one change, whichever way the
// selection was made: in kind 1, "-128" with its sign selected and "-"
// typed stays -128, without the box that "128" alone (too large for the
// kind) would open if the deletion were a change of its own.
struct SelectionWay {
    const char* name;
    int start, end;
};
void PrintTo(const SelectionWay& way, std::ostream* out) { *out << way.name; }
class TypingOverASelection : public DialogTest, public ::testing::WithParamInterface<SelectionWay> {};

TEST_P(TypingOverASelection, IsOneChange) {
    start();
    const SelectionWay& way = GetParam();
    run_scenario(driver(), {way.name,
                            {click(IDC_VALUE), select(IDC_VALUE, 0, -1), type("-128"), shows(IDC_FIELD_7_0, "10000000"),
                             select(IDC_VALUE, way.start, way.end), type("-"), shows(IDC_VALUE, "-128"),
                             shows(IDC_FIELD_7_0, "10000000")}});
}

INSTANTIATE_TEST_SUITE_P(BothWays, TypingOverASelection,
                         ::testing::Values(SelectionWay{"forward", 0, 1}, SelectionWay{"backward", 1, 0}),
                         [](const ::testing::TestParamInfo<SelectionWay>& info) { return std::string(info.param.name); });

// Every way of closing ends the dialog through one destroy event and the
// loop with code 0.
struct CloseWay {
    const char* name;
    void (*act)(Driver&);
};

void PrintTo(const CloseWay& way, std::ostream* out) { *out << way.name; }

class CloseTest : public DialogTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, EndsTheLoopWithZeroAfterOneDestroyEvent) {
    start();
    started_ = false;
    GetParam().act(driver());
    EXPECT_EQ(driver().run_loop(), 0);
    EXPECT_FALSE(driver().window_exists());
    EXPECT_EQ(driver().quit_posts(), 1);
    EXPECT_EQ(main_dialog.window, nullptr);
    driver().finish();
}

const CloseWay close_ways[] = {
    {"Exit", [](Driver& d) { d.click(IDC_EXIT); }},
    {"Cancel", [](Driver& d) { d.click(IDC_CANCEL); }},
    {"CloseBox", [](Driver& d) { d.close_box(); }},
    {"AltF4", [](Driver& d) { d.alt_f4(); }},
    {"Escape", [](Driver& d) { d.post_key(KEY_ESCAPE); }},
    {"EnterInTheValueField", [](Driver& d) { d.click(IDC_VALUE); d.post_key(KEY_RETURN); }},
    {"EnterInABitField", [](Driver& d) { d.click(IDC_FIELD_7_0); d.post_key(KEY_RETURN); }},
    {"EnterInTheValueFieldReachedByTab", [](Driver& d) { d.press(KEY_TAB); d.press(KEY_TAB); d.post_key(KEY_RETURN); }},
    {"EnterOnExitReachedByTab", [](Driver& d) { d.press(KEY_TAB); d.post_key(KEY_RETURN); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest, ::testing::ValuesIn(close_ways),
                         [](const ::testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bitmora::testing
