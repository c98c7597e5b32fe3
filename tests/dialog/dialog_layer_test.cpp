// The dialog support layer against the fake windowing system: when writes
// reach the window, that they raise no events, how reads refresh, the text
// rules of edit boxes, radio groups, nesting while a box is open, and the
// codes each control kind refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "tests/fake/fake_window_system.h"

namespace bitmora::testing {
namespace {

// Ids of the main template used here for their kinds.
constexpr int EDIT = 1006, EDIT_2 = 1013, EDIT_3 = 1020, NUMBER_EDIT = 1012;
constexpr int LABEL = 1021, LABEL_2 = 1028, GROUP_BOX = 1025, PUSH = 1008, EXIT = 30001;
// 1015 to 1018 form one radio group and 1022 to 1023 another; setting a member of one leaves the
// other as it is.
constexpr int RADIO_1 = 1015, RADIO_2 = 1016, RADIO_4 = 1017, RADIO_8 = 1018, RADIO_UK = 1022, RADIO_RO = 1023;

// Handlers are plain functions; the fixture lends them the test's lambdas.
std::function<void(DialogRecord&, int, int)> on_event;
// Kept as an address, because comparing values could not tell the record's own id from a copy of
// it.
const std::int32_t* last_id_address = nullptr;
// The id has to be taken by reference here, since on_event receives it by value and its address
// would then be that of a copy. With on_event empty the event is dropped, so a handler may stay
// registered when no test code is listening.
void forward(DialogRecord& dialog, const std::int32_t& id, const std::int32_t& event) {
    last_id_address = &id;
    if (on_event) on_event(dialog, id, event);
}

class DialogLayerTest : public ::testing::Test {
protected:
    // The fake goes in first, so that loading already runs against it. A failed ASSERT in SetUp
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        install_window_system(&fake_);
        ASSERT_EQ(load_dialog(101, dialog_), TRUE_VALUE);
    }
    void TearDown() override {
        // The lambda refers to locals of the test body, which are gone by now. Closing below can
        // still raise EVENT_DESTROY, so the lambda has to be dropped first.
        on_event = nullptr;
        // The window is null if the test never showed the dialog or if the dialog has already
        // ended.
        if (dialog_.window) close_dialog(dialog_, 2, 0);
        unload_dialog(dialog_);
        install_window_system(nullptr);
    }
    // A failed ASSERT leaves just this helper; the calling test carries on.
    void show() { ASSERT_EQ(show_modeless(dialog_), TRUE_VALUE); }
    // Looks at the fake's control and bypasses the record, which is how a test tells a stored text
    // from a shown one. The result of find is not checked, so the id must exist.
    std::string window_text(int id) { return fake_.find(id)->text; }
    // Goes through the layer and returns exactly length characters, padded with blanks or cut, so
    // expected strings must include the padding.
    std::string read(int id, int length, int index = INDEX_DEFAULT) {
        std::string buffer;
        EXPECT_EQ(get_text(dialog_, id, buffer, length, index), TRUE_VALUE);
        return buffer;
    }

    FakeWindowSystem fake_;
    DialogRecord dialog_;
};

TEST_F(DialogLayerTest, AWriteInAHandlerIsReadBackAtOnceAndShownWhenTheHandlerReturns) {
    show();
    set_handler(dialog_, EDIT, forward);
    std::vector<std::string> seen;
    on_event = [&](DialogRecord& d, int, int) {
        set_text(d, LABEL, "new");
        // The record already answers "new" while the window still has the template's "Integer(n)":
        // inside a handler a write is only stored.
        seen = {read(LABEL, 3), window_text(LABEL)};
        flush_dialog(d);
        seen.push_back(window_text(LABEL));
        // A flush does not switch the rest of the handler to immediate writing; this text waits
        // for the handler to return.
        set_text(d, LABEL_2, "later");
        seen.push_back(window_text(LABEL_2));
    };
    fake_.click(EDIT);
    fake_.type("1");
    EXPECT_EQ(seen, (std::vector<std::string>{"new", "Integer(n)", "new", "Range"}));
    EXPECT_EQ(window_text(LABEL_2), "later");
}

TEST_F(DialogLayerTest, AWriteOutsideAnyEventIsShownAtOnce) {
    set_text(dialog_, LABEL, "before");  // loaded, not shown: stored only
    EXPECT_EQ(read(LABEL, 6), "before");
    show();
    EXPECT_EQ(window_text(LABEL), "before");
    set_text(dialog_, LABEL, "after");
    EXPECT_EQ(window_text(LABEL), "after");
}

// The handler writes to the field that raised the event and to a second one with the same handler.
// If a write raised EVENT_CHANGE, the handler would be entered again and changes would pass 1.
TEST_F(DialogLayerTest, NoWriteRaisesAnEvent) {
    show();
    int changes = 0;
    set_handler(dialog_, EDIT, forward);
    set_handler(dialog_, EDIT_2, forward);
    on_event = [&](DialogRecord& d, int id, int event) {
        EXPECT_EQ(event, EVENT_CHANGE);
        ++changes;
        set_text(d, id, "own");
        // EDIT_2 accepts only digits from the keyboard, but a text written by the program is not
        // filtered.
        set_text(d, EDIT_2, "other");
        flush_dialog(d, TRUE_VALUE);
    };
    fake_.click(EDIT);
    fake_.type("5");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(window_text(EDIT), "own");
    EXPECT_EQ(window_text(EDIT_2), "other");
    // Both handlers are still registered, so this covers the write that goes to the window at
    // once.
    set_text(dialog_, EDIT, "outside");
    EXPECT_EQ(changes, 1);
}

struct TextLengthCase {
    const char* text;
    int length;
    const char* shown;
};

// GoogleTest finds this by overload and uses it to describe the parameter in a failure message.
void PrintTo(const TextLengthCase& c, std::ostream* out) { *out << '"' << c.text << "\" to " << c.length; }

class TextLengthTest : public DialogLayerTest, public ::testing::WithParamInterface<TextLengthCase> {};

// Setting the length keeps the blanks it adds: "0" set to 4 is shown as "0" and three blanks,
// whereas set_text drops trailing blanks. Setting it to 0 empties the field.
TEST_P(TextLengthTest, CutsOrPadsTheText) {
    show();
    const TextLengthCase& c = GetParam();
    set_text(dialog_, EDIT, c.text);
    ASSERT_EQ(set_int(dialog_, EDIT, c.length, INDEX_TEXT_LENGTH), TRUE_VALUE);
    EXPECT_EQ(window_text(EDIT), c.shown);
    // No case has the length -1, so a get_int that stored nothing would fail even where 0 is
    // expected.
    std::int32_t length = -1;
    // Without an index, get_int on an edit box means the text length, the same value that was set
    // by INDEX_TEXT_LENGTH above.
    EXPECT_EQ(get_int(dialog_, EDIT, length), TRUE_VALUE);
    EXPECT_EQ(length, c.length);
}

INSTANTIATE_TEST_SUITE_P(Edits, TextLengthTest,
                         ::testing::Values(TextLengthCase{"0", 4, "0   "}, TextLengthCase{"", 8, "        "},
                                           TextLengthCase{"123456789", 8, "12345678"},
                                           TextLengthCase{"12", 0, ""}));

TEST_F(DialogLayerTest, TextsAreStoredWithoutTrailingBlanksAndReadPaddedOrCut) {
    show();
    set_text(dialog_, EDIT, std::string("ab  "));
    EXPECT_EQ(window_text(EDIT), "ab");
    fake_.click(EDIT);
    // The typed characters land directly after "ab", giving "abcde"; had the two blanks been kept,
    // the text would be "ab  cde".
    fake_.type("cde");
    EXPECT_EQ(read(EDIT, 8), "abcde   ");
    EXPECT_EQ(read(EDIT, 3), "abc");
    EXPECT_EQ(read(EDIT, 0), "");
    std::int32_t length = 0;
    get_int(dialog_, EDIT, length, INDEX_TEXT_LENGTH);
    EXPECT_EQ(length, 5);
}

// The caret ends at the smaller of its old position and the new length: 9 becomes 8 when the text
// is cut to eight characters, while 3 stays 3 when it is cut to seven.
TEST_F(DialogLayerTest, CuttingATextKeepsTheCaretWithinIt) {
    show();
    fake_.click(EDIT);
    fake_.type("123456789");
    set_text(dialog_, EDIT, "12345678");
    EXPECT_EQ(fake_.selection_end(fake_.handle(EDIT)), 8);
    fake_.click_at(EDIT, 3);
    set_text(dialog_, EDIT, "1234567");
    EXPECT_EQ(fake_.selection_end(fake_.handle(EDIT)), 3);
}

TEST_F(DialogLayerTest, ReadsFollowTheWindowUnlessChangedInTheCurrentEvent) {
    show();
    fake_.click(EDIT_2);
    fake_.type("12345");  // a number field: digits only
    EXPECT_EQ(read(EDIT_2, 5), "12345");
    set_handler(dialog_, EDIT, forward);
    on_event = [&](DialogRecord& d, int, int) {
        // Nothing has been written to EDIT_2 in this event yet, so the read still takes what the
        // window holds.
        EXPECT_EQ(read(EDIT_2, 5), "12345");
        set_text(d, EDIT_2, "set");
        // Changes the fake directly, behind the layer's back. The pending "set" must win twice: in
        // the next read, and in the window once the handler returns.
        fake_.find(EDIT_2)->text = "window";  // what the window shows meanwhile
        EXPECT_EQ(read(EDIT_2, 6), "set   ");
    };
    fake_.click(EDIT);
    fake_.type("x");
    EXPECT_EQ(window_text(EDIT_2), "set");
}

TEST_F(DialogLayerTest, ARadioFlagKeepsItsGroupExclusive) {
    show();
    // Returns the flags in the order of the ids given, and checks for each that the record and the
    // window agree.
    auto checked = [&](std::initializer_list<int> ids) {
        std::vector<bool> states;
        for (int id : ids) {
            std::int32_t flag = 0;
            EXPECT_EQ(get_flag(dialog_, id, flag, INDEX_STATE), TRUE_VALUE);
            EXPECT_EQ(fake_.find(id)->checked, flag == TRUE_VALUE) << id;
            states.push_back(flag == TRUE_VALUE);
        }
        return states;
    };
    const std::vector<bool> only_third{false, false, true, false};
    const std::vector<bool> only_first{true, false, false, false};
    EXPECT_EQ(checked({RADIO_1, RADIO_2, RADIO_4, RADIO_8}), only_first);
    // No index is given: for a radio button the default is its checked state. Checking the third
    // member unchecks the first.
    set_flag(dialog_, RADIO_4, TRUE_VALUE);
    EXPECT_EQ(checked({RADIO_1, RADIO_2, RADIO_4, RADIO_8}), only_third);
    set_flag(dialog_, RADIO_4, 2, INDEX_STATE);  // bit 0 clear: false, so the group's first
    EXPECT_EQ(checked({RADIO_1, RADIO_2, RADIO_4, RADIO_8}), only_first);
    set_flag(dialog_, RADIO_4, 3);  // bit 0 set: true
    EXPECT_EQ(checked({RADIO_1, RADIO_2, RADIO_4, RADIO_8}), only_third);
    EXPECT_EQ(checked({RADIO_UK, RADIO_RO}), (std::vector<bool>{true, false}));
}

// Typing in EDIT starts the outer handler, which opens a box; while it is open, typing in EDIT_2
// runs the inner handler to its end. The inner write is therefore visible before the box closes,
// and the outer handler still defers its own.
TEST_F(DialogLayerTest, HandlersNestWhileABoxIsOpenAndEachFlushesItsOwnChanges) {
    show();
    set_handler(dialog_, EDIT, forward);
    set_handler(dialog_, EDIT_2, forward);
    std::vector<std::string> log;
    on_event = [&](DialogRecord& d, int id, int) {
        // Both fields share one handler, so the id decides which role this call plays.
        if (id == EDIT_2) {
            set_text(d, LABEL_2, "inner");
            log.push_back("inner handled");
            return;
        }
        set_text(d, LABEL, "outer");
        message_box("box", "Error", BoxIcon::warning);
        log.push_back("after box: " + window_text(LABEL_2));
        // The inner event has ended, but the outer one has not. If the inner return had ended
        // deferral altogether, "late" would show here instead of the template's "VALUE".
        set_text(d, GROUP_BOX, "late");
        log.push_back("late deferred: " + window_text(GROUP_BOX));
    };
    // Runs inside the message_box call, standing in for the user; the value returned is the box's
    // answer.
    fake_.on_message_box = [&](const BoxSeen&) {
        fake_.click(EDIT_2);
        fake_.type("7");
        log.push_back("in box: " + window_text(LABEL_2));
        return BoxAnswer::ok;
    };
    fake_.click(EDIT);
    fake_.type("1");
    EXPECT_EQ(log, (std::vector<std::string>{"inner handled", "in box: inner", "after box: inner",
                                             "late deferred: VALUE"}));
    EXPECT_EQ(window_text(LABEL), "outer");
    EXPECT_EQ(window_text(GROUP_BOX), "late");
}

// Codes a control kind does not have: FALSE, nothing stored, nothing shown.
struct RefusedCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // blanks.
    const char* what;
    std::function<std::int32_t(DialogRecord&)> call;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.what; }

class RefusedCodeTest : public DialogLayerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCodeTest, AnswersFalseAndChangesNothing) {
    show();
    // A full copy, because the call works on the live table and any entry could be altered, not
    // just the one addressed.
    std::vector<ControlEntry> before = dialog_.controls;
    EXPECT_EQ(GetParam().call(dialog_), FALSE_VALUE);
    // Has to stop the test on a mismatch, as the loop indexes both tables by the old size.
    ASSERT_EQ(dialog_.controls.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(dialog_.controls[i].text, before[i].text) << i;
        EXPECT_EQ(dialog_.controls[i].enabled, before[i].enabled) << i;
        EXPECT_EQ(dialog_.controls[i].checked, before[i].checked) << i;
        EXPECT_EQ(dialog_.controls[i].changed, before[i].changed) << i;
        EXPECT_EQ(dialog_.controls[i].click, before[i].click) << i;
        EXPECT_EQ(dialog_.controls[i].change, before[i].change) << i;
    }
    EXPECT_EQ(window_text(EDIT), "");
}

// The refused reads need somewhere to store a result; the contents are never compared.
std::int32_t unused_int = 0;
std::string unused_text;

// Most cases pair a real control with an index or event its kind lacks. The same code can be valid
// elsewhere: INDEX_TEXT_LENGTH works with set_int on an edit box but is refused by set_flag on a
// push button.
const RefusedCase REFUSED[] = {
    {"edit title", [](DialogRecord& d) { return set_text(d, EDIT, "x", INDEX_TITLE); }},
    {"label state", [](DialogRecord& d) { return set_text(d, LABEL, "x", INDEX_STATE); }},
    {"text by enable index", [](DialogRecord& d) { return set_text(d, EDIT, "x", INDEX_ENABLE); }},
    {"unknown id", [](DialogRecord& d) { return set_text(d, 4242, "x"); }},
    {"read edit title", [](DialogRecord& d) { return get_text(d, EDIT, unused_text, 3, INDEX_TITLE); }},
    {"int of a radio", [](DialogRecord& d) { return set_int(d, RADIO_2, 3); }},
    {"int of a label", [](DialogRecord& d) { return get_int(d, LABEL, unused_int); }},
    {"int by state index", [](DialogRecord& d) { return set_int(d, EDIT, 3, INDEX_STATE); }},
    {"checked state of an edit", [](DialogRecord& d) { return set_flag(d, EDIT, TRUE_VALUE, INDEX_STATE); }},
    {"checked state of a group box", [](DialogRecord& d) { return get_flag(d, GROUP_BOX, unused_int, INDEX_STATE); }},
    {"flag by text length", [](DialogRecord& d) { return set_flag(d, PUSH, 0, INDEX_TEXT_LENGTH); }},
    {"handler of a group box", [](DialogRecord& d) { return set_handler(d, GROUP_BOX, forward); }},
    {"handler of a label", [](DialogRecord& d) { return set_handler(d, LABEL, forward); }},
    {"click of an edit", [](DialogRecord& d) { return set_handler(d, EDIT, forward, EVENT_CLICKED); }},
    {"change of a push button", [](DialogRecord& d) { return set_handler(d, PUSH, forward, EVENT_CHANGE); }},
    {"focus of a radio", [](DialogRecord& d) { return set_handler(d, RADIO_8, forward, EVENT_GAIN_FOCUS); }},
    {"dialog focus", [](DialogRecord& d) { return set_handler(d, 101, forward, EVENT_GAIN_FOCUS); }},
};

INSTANTIATE_TEST_SUITE_P(Codes, RefusedCodeTest, ::testing::ValuesIn(REFUSED),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             std::string name;
                             // GoogleTest does not allow blanks in test names, so "edit title"
                             // becomes "edit_title".
                             for (const char* c = info.param.what; *c; ++c) name += *c == ' ' ? '_' : *c;
                             return name;
                         });

// EXIT has no handler here, so its click ends the dialog with the button's id, 30001, as return
// value. The typed "12" must reach the record before the window goes, since the last read has no
// window to ask.
TEST_F(DialogLayerTest, ThePushButtonDefaultEndsTheDialogAndReadsTheValuesBack) {
    // Registered before show, as EVENT_INIT is raised while the dialog is being shown.
    set_handler(dialog_, 101, forward);
    std::vector<int> events;
    on_event = [&](DialogRecord& d, int id, int event) {
        EXPECT_EQ(id, 101);
        EXPECT_EQ(last_id_address, &d.dialog_id);  // the dialog handler sees the record's own id
        events.push_back(event);
    };
    show();
    fake_.click(EDIT);
    fake_.type("12");
    fake_.click(EXIT);
    EXPECT_EQ(events, (std::vector<int>{EVENT_INIT, EVENT_DESTROY}));
    EXPECT_EQ(dialog_.window, nullptr);
    EXPECT_EQ(dialog_.return_value, EXIT);
    EXPECT_EQ(read(EDIT, 3), "12 ");
}

TEST_F(DialogLayerTest, TheInitHandlerSeesTheStoredValuesAlreadyInTheWindow) {
    set_text(dialog_, LABEL, "stored");
    set_flag(dialog_, NUMBER_EDIT, FALSE_VALUE, INDEX_ENABLE);
    // The trailing blanks are dropped from the title too, so the window gets "Caption".
    set_title(dialog_, "Caption  ");
    set_handler(dialog_, 101, forward);
    std::vector<std::string> seen;
    on_event = [&](DialogRecord& d, int, int event) {
        if (event != EVENT_INIT) return;
        seen = {window_text(LABEL), fake_.find(NUMBER_EDIT)->enabled ? "enabled" : "disabled",
                fake_.dialog_window()->text};
        // A write from the init handler follows the usual rule and is in the window by the time
        // show returns.
        set_text(d, EDIT_3, "from init");
    };
    show();
    EXPECT_EQ(seen, (std::vector<std::string>{"stored", "disabled", "Caption"}));
    EXPECT_EQ(window_text(EDIT_3), "from init");
}

TEST_F(DialogLayerTest, DisabledCancelDisablesTheCloseItem) {
    show();
    set_flag(dialog_, 2, FALSE_VALUE, INDEX_ENABLE);
    EXPECT_FALSE(fake_.close_item_enabled());
    // Without an index, the flag of a push button is its enabled state, so this undoes the call
    // above.
    set_flag(dialog_, 2, TRUE_VALUE);
    EXPECT_TRUE(fake_.close_item_enabled());
}

}  // namespace
}  // namespace bitmora::testing
