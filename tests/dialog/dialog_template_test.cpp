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

DialogTemplate main_template() {
    std::size_t size = 0;
    const unsigned char* bytes = dialog_template_bytes(size);
    DialogTemplate parsed;
    EXPECT_TRUE(bytes && parse_dialog_template(bytes, size, parsed));
    return parsed;
}

TEST(DialogTemplate, FrameOfTheMainDialog) {
    DialogTemplate t = main_template();
    EXPECT_TRUE(t.extended);
    EXPECT_EQ(t.style, 0x90CA02C8u);
    EXPECT_EQ(t.ex_style, 0x00040000u);  // WS_EX_APPWINDOW
    EXPECT_EQ(t.caption, "Bitmora");
    EXPECT_EQ(t.font, "MS Shell Dlg");
    EXPECT_EQ(t.point_size, 8);
    EXPECT_EQ(t.font_weight, 0);
    EXPECT_FALSE(t.italic);
    EXPECT_EQ(t.charset, 1);
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.width, t.height}), (std::vector<int>{40, 40, 293, 219}));
}

struct ExpectedControl {
    int id;
    const char* class_name;
    const char* text;
    int x, y, width, height;
    unsigned style;  // besides WS_CHILD | WS_VISIBLE
    unsigned ex_style;
};

// Style words as the dialog manager receives them.
constexpr unsigned TAB = 0x00010000, GROUP = 0x00020000, BORDER = 0x00800000;
constexpr unsigned AUTOHSCROLL = 0x80, NUMBER = 0x2000, READONLY = 0x800, WANTRETURN = 0x1000, CENTER = 0x1;
constexpr unsigned SUNKEN = 0x1000, ICON = 0x40, PUSHLIKE = 0x1000, FLAT = 0x8000;

const ExpectedControl CONTROLS[] = {
    {30002, "button", "0 <--> 1", 127, 108, 40, 14, 0x0 | TAB, 0},
    {30001, "button", "Exit", 237, 200, 50, 14, 0x1 | TAB, 0},
    {1025, "button", "VALUE", 6, 25, 281, 59, 0x7, 0},
    {1026, "button", "REPRESENTATION", 6, 88, 281, 107, 0x7, 0},
    {1006, "edit", "", 15, 44, 90, 13, BORDER | TAB | AUTOHSCROLL | WANTRETURN, 0},
    {1008, "button", "0's", 15, 107, 21, 14, 0x0 | TAB, 0},
    {1009, "button", "1's", 71, 107, 21, 14, 0x0 | TAB, 0},
    {2, "button", "CANCEL", 6, 201, 44, 13, 0x0 | TAB, 0},
    {1010, "edit", "", 87, 174, 40, 13, BORDER | TAB | AUTOHSCROLL | NUMBER, 0},
    {1012, "edit", "", 127, 174, 40, 13, BORDER | TAB | AUTOHSCROLL | NUMBER, 0x200},
    {1013, "edit", "", 15, 174, 72, 13, BORDER | TAB | AUTOHSCROLL | NUMBER, 0},
    {-1, "static", " 7             0", 127, 162, 40, 11, SUNKEN | GROUP, 0},
    {-1, "static", "15", 87, 162, 9, 11, SUNKEN | GROUP, 0},
    {-1, "static", "31", 15, 163, 9, 11, SUNKEN | GROUP, 0},
    {1015, "button", "1", 227, 50, 20, 10, 0x9 | GROUP, 0},
    {1016, "button", "2", 227, 65, 20, 10, 0x9, 0},
    {1017, "button", "4", 255, 50, 20, 10, 0x9, 0},
    {1018, "button", "8", 255, 65, 20, 10, 0x9, 0},
    {1027, "static", "Integer KIND", 227, 33, 43, 11, GROUP, 0},
    {1014, "edit", "", 15, 141, 137, 13, BORDER | TAB | AUTOHSCROLL | NUMBER, 0},
    {-1, "static", "32", 143, 130, 9, 11, SUNKEN | GROUP, 0},
    {-1, "static", "63", 15, 130, 9, 11, SUNKEN | GROUP, 0},
    {1028, "static", "Range", 159, 67, 21, 9, GROUP, 0},
    {1020, "edit", "", 15, 65, 139, 13, BORDER | TAB | AUTOHSCROLL | READONLY, 0},
    {1021, "static", "Integer(n)", 109, 45, 35, 9, GROUP, 0},
    {1022, "button", "uk", 136, 9, 18, 12, 0x9 | ICON | PUSHLIKE | FLAT, 0},
    {1023, "button", "ro", 186, 9, 18, 12, 0x9 | ICON | PUSHLIKE | FLAT, 0},
    {1029, "edit", "", 236, 8, 18, 13, BORDER | TAB | CENTER | AUTOHSCROLL | READONLY, 0},
};

TEST(DialogTemplate, TwentyEightControlsInTabOrder) {
    DialogTemplate t = main_template();
    ASSERT_EQ(t.controls.size(), std::size(CONTROLS));
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const TemplateControl& c = t.controls[i];
        const ExpectedControl& e = CONTROLS[i];
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " id " + std::to_string(e.id));
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.class_name, e.class_name);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.width, c.height}), (std::vector<int>{e.x, e.y, e.width, e.height}));
        EXPECT_EQ(c.style, 0x50000000u | e.style);  // WS_CHILD | WS_VISIBLE
        EXPECT_EQ(c.ex_style, e.ex_style);
    }
}

TEST(DialogTemplate, CutShortBytesAreRefused) {
    std::size_t size = 0;
    const unsigned char* bytes = dialog_template_bytes(size);
    DialogTemplate parsed;
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, size / 2, size - 1})
        EXPECT_FALSE(parse_dialog_template(bytes, cut, parsed)) << cut;
}

// A classic DLGTEMPLATE, as older resource compilers write it: style before
// extended style, 16-bit control ids, no weight/italic/charset in the font.
class ClassicTemplate {
public:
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

TEST(DialogTemplate, ClassicTemplateWithOrdinalAndNamedClasses) {
    ClassicTemplate t;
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
