// What the dialog manager tells a toolkit for assistive technology, from
// the template: the group box that frames each control, the text that
// heads a radio group, and the push button that Enter clicks now, shown as
// the default one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "tests/fake/fake_window_system.h"

namespace bitmora::testing {
namespace {

void ignore(DialogRecord&, const std::int32_t&, const std::int32_t&) {}

constexpr int VALUE_FRAME = 1025, REPRESENTATION_FRAME = 1026, NONE = 0;

class AccessibleStructureTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_window_system(&fake_);
        ASSERT_EQ(load_dialog(101, dialog_), TRUE_VALUE);
        ASSERT_EQ(show_modeless(dialog_), TRUE_VALUE);
    }
    void TearDown() override {
        if (dialog_.window) close_dialog(dialog_, 2, 0);
        unload_dialog(dialog_);
        install_window_system(nullptr);
    }
    FakeWindowSystem fake_;
    DialogRecord dialog_;
};

TEST_F(AccessibleStructureTest, EachControlIsFramedByTheGroupBoxItStandsIn) {
    struct Row {
        int id;
        int frame;
    };
    const std::vector<Row> rows = {
        {1006, VALUE_FRAME}, {1021, VALUE_FRAME}, {1020, VALUE_FRAME}, {1028, VALUE_FRAME},
        {1027, VALUE_FRAME}, {1015, VALUE_FRAME}, {1016, VALUE_FRAME}, {1017, VALUE_FRAME},
        {1018, VALUE_FRAME}, {30002, REPRESENTATION_FRAME}, {1008, REPRESENTATION_FRAME},
        {1009, REPRESENTATION_FRAME}, {1014, REPRESENTATION_FRAME}, {1013, REPRESENTATION_FRAME},
        {1010, REPRESENTATION_FRAME}, {1012, REPRESENTATION_FRAME},
        // Outside both frames: the bottom row, the top row, the frames themselves.
        {30001, NONE}, {2, NONE}, {1022, NONE}, {1023, NONE}, {1029, NONE}, {VALUE_FRAME, NONE},
        {REPRESENTATION_FRAME, NONE},
    };
    for (const Row& row : rows) EXPECT_EQ(fake_.find(row.id)->frame, row.frame) << "control " << row.id;
    // The bit numbers (one id for all) stand in the bits' frame.
    for (const auto& control : fake_.dialog_window()->children)
        if (control->id == -1) EXPECT_EQ(control->frame, REPRESENTATION_FRAME) << control->text;
}

TEST_F(AccessibleStructureTest, TheKindButtonsAreHeadedByIntegerKindTheFlagsByNothing) {
    EXPECT_EQ(fake_.find(1015)->heading, 1027);
    EXPECT_EQ(fake_.find(1022)->heading, NONE);
    for (int id : {1016, 1017, 1018, 1023}) EXPECT_EQ(fake_.find(id)->heading, NONE) << "control " << id;
}

// Enter clicks a push button the keyboard moved to, else Exit; the first
// focus, given at start, does not move Enter. (No program runs here: every
// bit field is enabled.)
TEST_F(AccessibleStructureTest, TheDefaultShownIsTheButtonEnterClicks) {
    struct Step {
        int key;
        bool shift;
        int focused;
        int default_button;
    };
    const std::vector<Step> steps = {
        {0, false, 30002, 30001},      {KEY_TAB, false, 30001, 30001}, {KEY_TAB, false, 1006, 30001},
        {KEY_TAB, false, 1008, 1008},  {KEY_TAB, false, 1009, 1009},   {KEY_TAB, false, 2, 2},
        {KEY_TAB, false, 1010, 30001}, {KEY_TAB, true, 2, 2},
    };
    for (const Step& step : steps) {
        if (step.key) fake_.press(step.key, step.shift);
        EXPECT_EQ(fake_.focused_id(), step.focused);
        EXPECT_EQ(fake_.default_button, step.default_button) << "focus on " << step.focused;
    }
    // A press gives a push button the focus, but Enter still clicks Exit,
    // unless the keyboard gave that button the default look before: "0's",
    // which Tab reached, kept it when the focus left, as in Windows.
    set_handler(dialog_, 30002, ignore);
    set_handler(dialog_, 1008, ignore);
    fake_.click(30002);
    EXPECT_EQ(fake_.focused_id(), 30002);
    EXPECT_EQ(fake_.default_button, 30001);
    fake_.click(1008);
    EXPECT_EQ(fake_.focused_id(), 1008);
    EXPECT_EQ(fake_.default_button, 1008);
    // A disabled default button is not the one Enter clicks.
    fake_.click(1006);
    set_flag(dialog_, 30001, FALSE_VALUE, INDEX_ENABLE);
    EXPECT_FALSE(fake_.find(30001)->enabled);
    EXPECT_EQ(fake_.default_button, NONE);
}

}  // namespace
}  // namespace bitmora::testing
