// The dialog template compiled from the resource script, read by the same
// parser the layer uses, and the control table the layer builds from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dialog/dialog.h"
#include "dialog/dialog_template.h"
#include "tests/fake/fake_window_system.h"

namespace bitmora::testing {
namespace {

// Template bytes written by hand, little-endian words and UTF-16 strings.
class TemplateBytes {
public:
    void byte(unsigned char b) { bytes_.push_back(b); }
    void word(std::uint16_t w) {
        bytes_.push_back(static_cast<unsigned char>(w & 0xFF));
        bytes_.push_back(static_cast<unsigned char>(w >> 8));
    }
    void dword(std::uint32_t d) {
        word(static_cast<std::uint16_t>(d & 0xFFFF));
        word(static_cast<std::uint16_t>(d >> 16));
    }
    void text(const char* t) {
        for (; *t; ++t) word(static_cast<unsigned char>(*t));
        word(0);
    }
    void align() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// A classic DLGTEMPLATE, as older resource compilers write it: style before
// extended style, 16-bit control ids, no weight/italic/charset in the font.
TEST(DialogTemplate, ClassicTemplateWithOrdinalAndNamedClasses) {
    TemplateBytes t;
    t.dword(0x90C800C8);  // style, with DS_SETFONT
    t.dword(0x00040000);  // extended style
    t.word(2);            // controls
    for (std::uint16_t v : {10, 20, 200, 100}) t.word(v);
    t.word(0);  // no menu
    t.word(0);  // standard class
    t.text("Classic");
    t.word(9);
    t.text("Tahoma");

    t.align();
    t.dword(0x50810080);  // edit: WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL
    t.dword(0x200);
    for (std::uint16_t v : {5, 6, 70, 13}) t.word(v);
    t.word(0xFFFF);  // id -1
    t.word(0xFFFF);
    t.word(0x81);  // edit, by ordinal
    t.text("abc");
    t.word(0);

    t.align();
    t.dword(0x50000009);
    t.dword(0);
    for (std::uint16_t v : {5, 30, 20, 10}) t.word(v);
    t.word(1015);
    t.text("BUTTON");  // the class by name
    t.text("1");
    t.word(0);

    DialogTemplate parsed;
    ASSERT_TRUE(parse_dialog_template(t.bytes().data(), t.bytes().size(), parsed));
    EXPECT_FALSE(parsed.extended);
    EXPECT_EQ(parsed.style, 0x90C800C8u);
    EXPECT_EQ(parsed.ex_style, 0x00040000u);
    EXPECT_EQ(parsed.caption, "Classic");
    EXPECT_EQ(parsed.font, "Tahoma");
    EXPECT_EQ(parsed.point_size, 9);
    EXPECT_EQ((std::vector<int>{parsed.x, parsed.y, parsed.width, parsed.height}),
              (std::vector<int>{10, 20, 200, 100}));
    ASSERT_EQ(parsed.controls.size(), 2u);
    const TemplateControl& edit = parsed.controls[0];
    EXPECT_EQ(edit.id, -1);
    EXPECT_EQ(edit.class_name, "edit");
    EXPECT_EQ(edit.text, "abc");
    EXPECT_EQ(edit.style, 0x50810080u);
    EXPECT_EQ(edit.ex_style, 0x200u);
    EXPECT_EQ((std::vector<int>{edit.x, edit.y, edit.width, edit.height}), (std::vector<int>{5, 6, 70, 13}));
    const TemplateControl& radio = parsed.controls[1];
    EXPECT_EQ(radio.id, 1015);
    EXPECT_EQ(radio.class_name, "button");
    EXPECT_EQ(radio.text, "1");
    EXPECT_EQ(radio.style, 0x50000009u);

    // Cut anywhere inside the last control, the template is refused.
    EXPECT_FALSE(parse_dialog_template(t.bytes().data(), t.bytes().size() - 3, parsed));
}

// A DLGTEMPLATEEX as the resource compiler writes the program's dialog:
// signature, help ids, 32-bit control ids, the full font block.
TemplateBytes extended_template(std::uint32_t dialog_style) {
    TemplateBytes t;
    t.word(1);
    t.word(0xFFFF);
    t.dword(0);           // help id
    t.dword(0x00040000);  // extended style
    t.dword(dialog_style);
    t.word(3);  // controls
    for (std::uint16_t v : {40, 41, 293, 219}) t.word(v);
    t.word(0);  // no menu
    t.word(0);  // standard class
    t.text("Ex");
    if (dialog_style & 0x40) {  // DS_SETFONT
        t.word(8);
        t.word(700);  // weight
        t.byte(1);    // italic
        t.byte(238);  // charset
        t.text("MS Shell Dlg");
    }
    t.align();
    t.dword(0);
    t.dword(0);
    t.dword(0x50010000);  // push button with a tab stop
    for (std::uint16_t v : {127, 108, 40, 14}) t.word(v);
    t.dword(30002);  // a 32-bit id
    t.word(0xFFFF);
    t.word(0x80);  // button, by ordinal
    t.text("0 <--> 1");
    t.word(0);

    t.align();
    t.dword(0);
    t.dword(0);
    t.dword(0x50020000);  // a static that starts a group
    for (std::uint16_t v : {127, 162, 40, 11}) t.word(v);
    t.dword(0xFFFFFFFF);  // id -1
    t.word(0xFFFF);
    t.word(0x82);  // static
    t.text(" 7  0");
    t.word(0);

    t.align();
    t.dword(0);
    t.dword(0x200);
    t.dword(0x50812080);  // a number edit
    for (std::uint16_t v : {127, 174, 40, 13}) t.word(v);
    t.dword(1012);
    t.text("Edit");  // the class by name, in any case
    t.word(0xFFFF);  // an ordinal title, which no control of Bitmora has
    t.word(7);
    t.word(2);  // two bytes of creation data, skipped
    t.byte(0xAB);
    t.byte(0xCD);
    return t;
}

TEST(DialogTemplate, ExtendedTemplateWithFontBlockAndThirtyTwoBitIds) {
    TemplateBytes t = extended_template(0x90CA02C8);
    DialogTemplate parsed;
    ASSERT_TRUE(parse_dialog_template(t.bytes().data(), t.bytes().size(), parsed));
    EXPECT_TRUE(parsed.extended);
    EXPECT_EQ(parsed.style, 0x90CA02C8u);
    EXPECT_EQ(parsed.ex_style, 0x00040000u);
    EXPECT_EQ(parsed.caption, "Ex");
    EXPECT_EQ(parsed.font, "MS Shell Dlg");
    EXPECT_EQ(parsed.point_size, 8);
    EXPECT_EQ(parsed.font_weight, 700);
    EXPECT_TRUE(parsed.italic);
    EXPECT_EQ(parsed.charset, 238);
    EXPECT_EQ((std::vector<int>{parsed.x, parsed.y, parsed.width, parsed.height}),
              (std::vector<int>{40, 41, 293, 219}));
    ASSERT_EQ(parsed.controls.size(), 3u);
    const TemplateControl& button = parsed.controls[0];
    EXPECT_EQ(button.id, 30002);
    EXPECT_EQ(button.class_name, "button");
    EXPECT_EQ(button.text, "0 <--> 1");
    EXPECT_EQ(control_kind(button), ControlKind::push_button);
    const TemplateControl& label = parsed.controls[1];
    EXPECT_EQ(label.id, -1);
    EXPECT_EQ(label.class_name, "static");
    EXPECT_EQ(label.style, 0x50020000u);
    const TemplateControl& edit = parsed.controls[2];
    EXPECT_EQ(edit.id, 1012);
    EXPECT_EQ(edit.class_name, "edit");
    EXPECT_EQ(edit.text, "#7");  // an ordinal title, as the resource compiler writes it
    EXPECT_EQ(edit.ex_style, 0x200u);
    EXPECT_EQ((std::vector<int>{edit.x, edit.y, edit.width, edit.height}), (std::vector<int>{127, 174, 40, 13}));
}

TEST(DialogTemplate, WithoutTheFontStyleThereIsNoFontBlock) {
    TemplateBytes t = extended_template(0x90CA0288);
    DialogTemplate parsed;
    ASSERT_TRUE(parse_dialog_template(t.bytes().data(), t.bytes().size(), parsed));
    EXPECT_EQ(parsed.font, "");
    ASSERT_EQ(parsed.controls.size(), 3u);
    EXPECT_EQ(parsed.controls[2].id, 1012);
}

TEST(DialogTemplate, CutShortBytesAreRefused) {
    TemplateBytes t = extended_template(0x90CA02C8);
    const std::size_t size = t.bytes().size();
    DialogTemplate parsed;
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, size / 2, size - 1})
        EXPECT_FALSE(parse_dialog_template(t.bytes().data(), cut, parsed)) << cut;
}

TEST(DialogTemplate, ControlKindsFromClassAndButtonStyle) {
    struct Case {
        const char* class_name;
        std::uint32_t style;
        ControlKind kind;
    };
    const Case cases[] = {
        {"button", 0x0, ControlKind::push_button},    {"button", 0x1, ControlKind::push_button},
        {"button", 0x7, ControlKind::group_box},      {"button", 0x9, ControlKind::radio_button},
        {"button", 0x1009, ControlKind::radio_button}, {"button", 0x3, ControlKind::other},
        {"edit", 0x800, ControlKind::edit_box},       {"static", 0x1000, ControlKind::static_text},
        {"listbox", 0, ControlKind::other},
    };
    for (const Case& c : cases) {
        TemplateControl control;
        control.class_name = c.class_name;
        control.style = c.style;
        EXPECT_EQ(control_kind(control), c.kind) << c.class_name << " " << c.style;
    }
}

TEST(DialogTemplate, DialogManagerGroupsAreCircular) {
    // Controls 0..6; WS_GROUP on 2 and 5. The controls before the first
    // WS_GROUP belong to the group that wraps round from the last one.
    const std::vector<bool> group_starts = {false, false, true, false, false, true, false};
    auto group_of = [&](int at) {
        return dialog_group(static_cast<int>(group_starts.size()), at, [&](int i) { return group_starts[i]; });
    };
    EXPECT_EQ(group_of(3), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(group_of(2), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(group_of(0), (std::vector<int>{5, 6, 0, 1}));
    EXPECT_EQ(group_of(6), (std::vector<int>{5, 6, 0, 1}));
    // Without any WS_GROUP the whole dialog is one group, from the control asked about.
    EXPECT_EQ(dialog_group(3, 1, [](int) { return false; }), (std::vector<int>{1, 2, 0}));
}

// The control table: kinds in template order, the radio groups, and the
// unnamed statics marked duplicate.
class ControlTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_window_system(&fake_);
        ASSERT_EQ(load_dialog(101, dialog_), TRUE_VALUE);
    }
    void TearDown() override {
        unload_dialog(dialog_);
        install_window_system(nullptr);
    }
    FakeWindowSystem fake_;
    DialogRecord dialog_;
};

TEST_F(ControlTableTest, EntriesInTemplateOrderWithTheirKinds) {
    using K = ControlKind;
    const std::vector<std::pair<int, K>> expected = {
        {30002, K::push_button}, {30001, K::push_button}, {1025, K::group_box}, {1026, K::group_box},
        {1006, K::edit_box}, {1008, K::push_button}, {1009, K::push_button}, {2, K::push_button},
        {1010, K::edit_box}, {1012, K::edit_box}, {1013, K::edit_box}, {-1, K::static_text},
        {-1, K::static_text}, {-1, K::static_text}, {1015, K::radio_button}, {1016, K::radio_button},
        {1017, K::radio_button}, {1018, K::radio_button}, {1027, K::static_text}, {1014, K::edit_box},
        {-1, K::static_text}, {-1, K::static_text}, {1028, K::static_text}, {1020, K::edit_box},
        {1021, K::static_text}, {1022, K::radio_button}, {1023, K::radio_button}, {1029, K::edit_box}};
    ASSERT_EQ(dialog_.controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dialog_.controls[i].id, expected[i].first) << i;
        EXPECT_EQ(dialog_.controls[i].kind, expected[i].second) << i;
        EXPECT_EQ(dialog_.controls[i].duplicate, expected[i].first == -1) << i;
    }
    EXPECT_EQ(dialog_.dialog_id, 101);
    EXPECT_EQ(dialog_.return_value, 1);
    EXPECT_EQ(dialog_.window, nullptr);
}

TEST_F(ControlTableTest, RadioGroupsAndTheirFirstMembersChecked) {
    auto members = [&](int id) {
        for (const ControlEntry& e : dialog_.controls)
            if (e.id == id) return std::vector<int>{dialog_.controls[e.group_first].id, dialog_.controls[e.group_last].id};
        return std::vector<int>{};
    };
    for (int id : {1015, 1016, 1017, 1018}) EXPECT_EQ(members(id), (std::vector<int>{1015, 1018})) << id;
    for (int id : {1022, 1023}) EXPECT_EQ(members(id), (std::vector<int>{1022, 1023})) << id;
    std::int32_t flag = 7;
    for (int id : {1015, 1022}) {
        EXPECT_EQ(get_flag(dialog_, id, flag), TRUE_VALUE);
        EXPECT_EQ(flag, TRUE_VALUE) << id;
    }
    for (int id : {1016, 1017, 1018, 1023}) {
        EXPECT_EQ(get_flag(dialog_, id, flag), TRUE_VALUE);
        EXPECT_EQ(flag, FALSE_VALUE) << id;
    }
}

TEST_F(ControlTableTest, EveryOperationOnTheDuplicateIdAnswersFalse) {
    std::string buffer = "untouched";
    std::int32_t value = 42;
    EXPECT_EQ(set_text(dialog_, -1, "x"), FALSE_VALUE);
    EXPECT_EQ(get_text(dialog_, -1, buffer, 4), FALSE_VALUE);
    EXPECT_EQ(set_int(dialog_, -1, 3), FALSE_VALUE);
    EXPECT_EQ(get_int(dialog_, -1, value), FALSE_VALUE);
    EXPECT_EQ(set_flag(dialog_, -1, TRUE_VALUE, INDEX_ENABLE), FALSE_VALUE);
    EXPECT_EQ(get_flag(dialog_, -1, value, INDEX_ENABLE), FALSE_VALUE);
    EXPECT_EQ(set_handler(dialog_, -1, close_dialog), FALSE_VALUE);
    EXPECT_EQ(buffer, "untouched");
    EXPECT_EQ(value, 42);
    for (const ControlEntry& e : dialog_.controls) {
        if (e.id == -1) {
            EXPECT_FALSE(e.changed);
        }
    }
}

}  // namespace
}  // namespace bitmora::testing
