// What a student does in the dialog and what it shows afterwards. Each row
// starts from a freshly started program: kind 1, value field "0" and three
// blanks, FIELD_7_0 zeros, the focus on "0 <--> 1".
#include <string>
#include <vector>

#include "dialog/window_system.h"
#include "resources/resource_ids.h"
#include "tests/scenarios/scenario.h"

namespace bitmora::testing {

namespace {

constexpr BoxIcon WARNING = BoxIcon::warning;
constexpr BoxIcon STOP = BoxIcon::error;
const std::string INVALID_VALUE = "Invalid Value";
const std::string INVALID_BIT = "Invalid input for bit !\n(It is being replaced by \"1\")";
const std::string EXCESS_BIT = "1 Bit in Excess !\n(The last bit is being removed)";

std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }
std::string ones(int n) { return std::string(static_cast<std::size_t>(n), '1'); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Concatenates step lists, so a row reads as a sequence of phrases.
std::vector<Step> steps(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Replaces the whole text of an edit by typing, one change per character.
std::vector<Step> retype(int id, const std::string& characters) {
    return {click(id), select(id, 0, -1), type(characters)};
}

// The four bit fields, most significant first; "" for a field left blank.
std::vector<Step> bits(const std::string& f63_32, const std::string& f31_16, const std::string& f15_8,
                       const std::string& f7_0) {
    return {shows(IDC_FIELD_63_32, f63_32), shows(IDC_FIELD_31_16, f31_16), shows(IDC_FIELD_15_8, f15_8),
            shows(IDC_FIELD_7_0, f7_0)};
}

std::vector<Scenario> build_table() {
    const std::string kind8_range = std::string("-9223372036854775808 ... +922") + "```" + "807";
    return {
        // Choosing a kind.
        {"kind 2 shows its label, range and two zeroed fields",
         steps({{click(IDC_KIND_2), checked(IDC_KIND_2), unchecked(IDC_KIND_1), shows(IDC_KIND_LABEL, "Integer(2)"),
                 shows(IDC_RANGE, "-32768 ... +32767"), shows(IDC_VALUE, "0"), enabled(IDC_FIELD_7_0),
                 enabled(IDC_FIELD_15_8), disabled(IDC_FIELD_31_16), disabled(IDC_FIELD_63_32)},
                bits("", "", zeros(8), zeros(8))})},
        {"kind 4 empties the 64-bit field",
         steps({{click(IDC_KIND_4), shows(IDC_KIND_LABEL, "Integer(4)"),
                 shows(IDC_RANGE, "-2147483648 ... +2147483647"), enabled(IDC_FIELD_31_16),
                 disabled(IDC_FIELD_63_32)},
                bits("", zeros(16), zeros(8), zeros(8))})},
        {"kind 8 shows the abbreviated range and every field",
         steps({{click(IDC_KIND_8), shows(IDC_KIND_LABEL, "Integer(8)"), shows(IDC_RANGE, kind8_range),
                 enabled(IDC_FIELD_63_32), enabled(IDC_FIELD_31_16), enabled(IDC_FIELD_15_8), shows(IDC_VALUE, "0")},
                bits(zeros(32), zeros(16), zeros(8), zeros(8))})},
        {"kind 8 then kind 1 empties and disables the high fields",
         steps({{click(IDC_KIND_8), click(IDC_KIND_1), checked(IDC_KIND_1), unchecked(IDC_KIND_8),
                 shows(IDC_KIND_LABEL, "Integer(1)"), shows(IDC_RANGE, "-128 ... +127"), disabled(IDC_FIELD_63_32),
                 disabled(IDC_FIELD_31_16), disabled(IDC_FIELD_15_8), enabled(IDC_FIELD_7_0)},
                bits("", "", "", zeros(8))})},
        {"the checked kind chosen again resets its fields",
         steps({retype(IDC_VALUE, "-5"), {shows(IDC_FIELD_7_0, "11111011"), click(IDC_KIND_1),
                                          shows(IDC_FIELD_7_0, zeros(8)), shows(IDC_VALUE, "0")}})},
        {"a kind change leaves the value field at 0 until it is edited",
         steps({retype(IDC_VALUE, "100"), {click(IDC_KIND_2), shows(IDC_VALUE, "0")}, bits("", "", zeros(8), zeros(8)),
                retype(IDC_VALUE, "300"), bits("", "", "00000001", "00101100")})},

        // Typing a decimal value.
        {"kind 1 largest value",
         steps({retype(IDC_VALUE, "127"), {shows(IDC_FIELD_7_0, "01111111"), shows(IDC_VALUE, "127")}})},
        {"kind 1 smallest value", steps({retype(IDC_VALUE, "-128"), {shows(IDC_FIELD_7_0, "10000000")}})},
        {"kind 1 minus one", steps({retype(IDC_VALUE, "-1"), {shows(IDC_FIELD_7_0, ones(8))}})},
        {"kind 1 one too large warns and keeps the bits and the text",
         steps({retype(IDC_VALUE, "12"), {type("8"), box(INVALID_VALUE, WARNING), shows(IDC_FIELD_7_0, "00001100"),
                                          ok(), shows(IDC_FIELD_7_0, "00001100"), shows(IDC_VALUE, "128")}})},
        {"kind 1 one too small warns",
         steps({retype(IDC_VALUE, "-129"), {box(INVALID_VALUE, WARNING), ok(), shows(IDC_FIELD_7_0, "11110100"),
                                            shows(IDC_VALUE, "-129")}})},
        {"every keystroke of a text that is no number warns again",
         steps({retype(IDC_VALUE, "0x1F"), {box(INVALID_VALUE, WARNING), ok(), box(INVALID_VALUE, WARNING), ok(),
                                            box(INVALID_VALUE, WARNING), ok(), shows(IDC_FIELD_7_0, zeros(8)),
                                            shows(IDC_VALUE, "0x1F")}})},
        {"a letter after digits warns",
         steps({retype(IDC_VALUE, "12a"), {box(INVALID_VALUE, WARNING), ok(), shows(IDC_FIELD_7_0, "00001100"),
                                           shows(IDC_VALUE, "12a")}})},
        {"signs, blanks and leading zeros stay as typed",
         steps({retype(IDC_VALUE, "+ 0 07"), {shows(IDC_FIELD_7_0, "00000111"), shows(IDC_VALUE, "+ 0 07")}})},
        {"a lone minus sign is zero without a box",
         steps({{click(IDC_KIND_1)}, retype(IDC_VALUE, "-"), {shows(IDC_FIELD_7_0, zeros(8)), shows(IDC_VALUE, "-")}})},
        {"kind 1 reads only the first seven characters",
         steps({retype(IDC_VALUE, "0000000127"), {shows(IDC_FIELD_7_0, zeros(8)), shows(IDC_VALUE, "0000000127")}})},
        {"a comma ends the number",
         steps({retype(IDC_VALUE, "1,5"), {shows(IDC_FIELD_7_0, "00000001")}})},
        {"kind 2 smallest value",
         steps({{click(IDC_KIND_2)}, retype(IDC_VALUE, "-32768"), bits("", "", "10000000", zeros(8))})},
        {"kind 2 one too large warns",
         steps({{click(IDC_KIND_2)}, retype(IDC_VALUE, "32768"),
                {box(INVALID_VALUE, WARNING), ok()}, bits("", "", "00001100", "11001100"),
                {shows(IDC_VALUE, "32768")}})},
        {"kind 2 largest value",
         steps({{click(IDC_KIND_2)}, retype(IDC_VALUE, "32767"), bits("", "", "01111111", ones(8))})},
        {"kind 2 one too small warns",
         steps({{click(IDC_KIND_2)}, retype(IDC_VALUE, "-32769"), {box(INVALID_VALUE, WARNING), ok()},
                bits("", "", "11110011", "00110100"), {shows(IDC_VALUE, "-32769")}})},
        {"kind 4 largest value",
         steps({{click(IDC_KIND_4)}, retype(IDC_VALUE, "2147483647"), bits("", "0" + ones(15), ones(8), ones(8))})},
        {"kind 4 one too large warns",
         steps({{click(IDC_KIND_4)}, retype(IDC_VALUE, "2147483648"), {box(INVALID_VALUE, WARNING), ok()},
                bits("", "0000110011001100", "11001100", "11001100")})},
        {"kind 4 smallest value",
         steps({{click(IDC_KIND_4)}, retype(IDC_VALUE, "-2147483648"), bits("", "1" + zeros(15), zeros(8), zeros(8))})},
        {"kind 4 one too small warns",
         steps({{click(IDC_KIND_4)}, retype(IDC_VALUE, "-2147483649"), {box(INVALID_VALUE, WARNING), ok()},
                bits("", "1111001100110011", "00110011", "00110100")})},
        {"kind 8 smallest value",
         steps({{click(IDC_KIND_8)}, retype(IDC_VALUE, "-9223372036854775808"),
                bits("1" + zeros(31), zeros(16), zeros(8), zeros(8))})},
        {"kind 8 largest value",
         steps({{click(IDC_KIND_8)}, retype(IDC_VALUE, "9223372036854775807"),
                bits("0" + ones(31), ones(16), ones(8), ones(8))})},
        {"kind 8 one too small warns",
         steps({{click(IDC_KIND_8)}, retype(IDC_VALUE, "-9223372036854775809"), {box(INVALID_VALUE, WARNING), ok()},
                bits("11110011001100110011001100110011", "0011001100110011", "00110011", "00110100")})},
        {"kind 8 one too large warns",
         steps({{click(IDC_KIND_8)}, retype(IDC_VALUE, "9223372036854775808"), {box(INVALID_VALUE, WARNING), ok()},
                bits("00001100110011001100110011001100", "1100110011001100", "11001100", "11001100")})},

        // Editing bits.
        {"typed bits are read right-aligned",
         steps({retype(IDC_FIELD_7_0, "101"), {shows(IDC_FIELD_7_0, "101"), shows(IDC_VALUE, "5")}})},
        {"eight ones are minus one",
         steps({retype(IDC_FIELD_7_0, ones(8)), {shows(IDC_VALUE, "-1")}})},
        {"deleting bits recomputes the value from the shorter text",
         steps({retype(IDC_VALUE, "5"),
                {click(IDC_FIELD_7_0), shows(IDC_VALUE, "5"), press(KEY_BACK), shows(IDC_FIELD_7_0, "0000010"),
                 shows(IDC_VALUE, "2"), click_at(IDC_FIELD_7_0, 0), press(KEY_DELETE), shows(IDC_FIELD_7_0, "000010"),
                 shows(IDC_VALUE, "2")}})},
        {"gaining the focus rewrites the value field from the bits",
         steps({retype(IDC_VALUE, "+ 007"), {click(IDC_FIELD_7_0), shows(IDC_VALUE, "7")}})},
        {"a short high field joins right-aligned with the low field",
         steps({{click(IDC_KIND_2)}, retype(IDC_FIELD_15_8, "1"), {shows(IDC_VALUE, "256")},
                retype(IDC_FIELD_7_0, "00000001"), {shows(IDC_FIELD_15_8, "1"), shows(IDC_VALUE, "257")}})},
        {"kind 2 sign bit",
         steps({{click(IDC_KIND_2), click_at(IDC_FIELD_15_8, 0), select(IDC_FIELD_15_8, 0, 1), type("1")},
                bits("", "", "10000000", zeros(8)), {shows(IDC_VALUE, "-32768")}})},
        {"kind 8 most negative value has no blank",
         steps({{click(IDC_KIND_8), click_at(IDC_FIELD_63_32, 0), select(IDC_FIELD_63_32, 0, 1), type("1"),
                 shows(IDC_VALUE, "-9223372036854775808")}})},
        {"kind 8 all ones",
         steps({{click(IDC_KIND_8), click(IDC_ONES), click(IDC_FIELD_31_16), shows(IDC_VALUE, "-1")}})},
        {"kind 4 shows 9999999 with a leading blank, kind 8 without",
         steps({{click(IDC_KIND_4)}, retype(IDC_VALUE, "9999999"),
                bits("", "0000000010011000", "10010110", "01111111"),
                {click(IDC_FIELD_7_0), shows(IDC_VALUE, " 9999999"), click(IDC_KIND_8)}, retype(IDC_VALUE, "9999999"),
                {click(IDC_FIELD_7_0), shows(IDC_VALUE, "9999999")}})},
        {"a blank inside a field stays without a box",
         steps({retype(IDC_VALUE, "5"), {click(IDC_FIELD_7_0), select(IDC_FIELD_7_0, 5, 6), paste(" "),
                                         shows(IDC_FIELD_7_0, "00000 01"), shows(IDC_VALUE, "1")}})},
        {"letters typed into a bit field are refused",
         steps({{click(IDC_FIELD_7_0), type("a-"), shows(IDC_FIELD_7_0, zeros(8)), shows(IDC_VALUE, "0")}})},

        // Typed bits checked and corrected.
        {"a pasted letter becomes 1 and is announced",
         steps({{click(IDC_FIELD_7_0), press(KEY_BACK), shows(IDC_VALUE, "0"), paste("x"),
                 box(INVALID_BIT, WARNING), shows(IDC_FIELD_7_0, "00000001"), shows(IDC_VALUE, "0"), ok(),
                 shows(IDC_FIELD_7_0, "00000001"), shows(IDC_VALUE, "1"), focus_on(IDC_FIELD_7_0)}})},
        {"a ninth character pushes the last one out",
         steps({{click_at(IDC_FIELD_7_0, 0), type("1"), box(EXCESS_BIT, STOP), shows(IDC_FIELD_7_0, "10000000"), ok(),
                 shows(IDC_FIELD_7_0, "10000000"), shows(IDC_VALUE, "-128"), focus_on(IDC_FIELD_7_0)}})},
        {"ten pasted characters with letters: both boxes in order",
         steps({{click(IDC_FIELD_7_0), select(IDC_FIELD_7_0, 0, -1), paste("1a0b011100"), box(INVALID_BIT, WARNING),
                 shows(IDC_FIELD_7_0, "11010111"), ok(), box(EXCESS_BIT, STOP), shows(IDC_FIELD_7_0, "11010111"), ok(),
                 shows(IDC_FIELD_7_0, "11010111"), shows(IDC_VALUE, "-41")}})},
        {"a seventeenth bit is shown until its box closes",
         steps({{click(IDC_KIND_4), click_at(IDC_FIELD_31_16, 0), type("1"), box(EXCESS_BIT, STOP),
                 shows(IDC_FIELD_31_16, "1" + zeros(16)), ok(), shows(IDC_FIELD_31_16, "1" + zeros(15)),
                 shows(IDC_VALUE, "-2147483648")}})},
        {"a letter pasted into the 64-bit field",
         steps({{click(IDC_KIND_8), click_at(IDC_FIELD_63_32, 0), select(IDC_FIELD_63_32, 0, 1), paste("z"),
                 box(INVALID_BIT, WARNING), shows(IDC_FIELD_63_32, "1" + zeros(31)), ok(),
                 shows(IDC_VALUE, "-9223372036854775808")}})},
        {"a thirty-third bit in the 64-bit field",
         steps({{click(IDC_KIND_8), click_at(IDC_FIELD_63_32, 32), type("1"), box(EXCESS_BIT, STOP),
                 shows(IDC_FIELD_63_32, zeros(32) + "1"), ok(), shows(IDC_FIELD_63_32, zeros(32)),
                 shows(IDC_VALUE, "0")}})},

        {"a letter written from outside is corrected on screen before its box opens",
         steps({{click(IDC_ONES), write(IDC_FIELD_7_0, "1111111x"), box(INVALID_BIT, WARNING),
                 shows(IDC_FIELD_7_0, ones(8)), ok(), shows(IDC_VALUE, "-1"), focus_on(IDC_ONES)}})},
        {"a ninth bit written from outside is cut on screen before its box opens",
         steps({{click(IDC_ONES), write(IDC_FIELD_7_0, "010101010"), box(EXCESS_BIT, STOP),
                 shows(IDC_FIELD_7_0, "01010101"), ok(), shows(IDC_VALUE, "85")}})},

        // Fill and complement.
        {"kind 1 ones leave the start-up blanks of the other fields", steps({{click(IDC_ONES)}, bits(blanks(32), blanks(16), blanks(8), ones(8)), {shows(IDC_VALUE, "-1")}})},
        {"kind 8 zeros after ones",
         steps({{click(IDC_KIND_8), click(IDC_ONES), shows(IDC_VALUE, "-1")}, bits(ones(32), ones(16), ones(8), ones(8)),
                {click(IDC_ZEROS), shows(IDC_VALUE, "0")}, bits(zeros(32), zeros(16), zeros(8), zeros(8))})},
        {"kind 2 complement leaves the value until a field gains the focus",
         steps({{click(IDC_KIND_2)}, retype(IDC_VALUE, "5"), {click(IDC_COMPLEMENT)},
                bits("", "", ones(8), "11111010"), {shows(IDC_VALUE, "5"), click(IDC_FIELD_7_0), shows(IDC_VALUE, "-6")}})},
        {"complement of a short field keeps it short, twice gives it back",
         steps({retype(IDC_FIELD_7_0, "101"), {click(IDC_COMPLEMENT), shows(IDC_FIELD_7_0, "010"), shows(IDC_VALUE, "5"),
                                               click(IDC_COMPLEMENT), shows(IDC_FIELD_7_0, "101")}})},
        {"complement keeps blanks inside a field",
         steps({{click(IDC_FIELD_7_0), select(IDC_FIELD_7_0, 5, 6), paste(" "), click(IDC_COMPLEMENT),
                 shows(IDC_FIELD_7_0, "11111 11"), click(IDC_COMPLEMENT), shows(IDC_FIELD_7_0, "00000 00")}})},
        {"kind 4 complement of zero",
         steps({{click(IDC_KIND_4), click(IDC_COMPLEMENT)}, bits("", ones(16), ones(8), ones(8)),
                {shows(IDC_VALUE, "0")}})},

        // Languages.
        {"Romanian",
         steps({{click(IDC_RO), checked(IDC_RO), unchecked(IDC_UK), shows(0, "Bitmora"),
                 shows(IDC_VALUE_FRAME, "VALOARE"), shows(IDC_REPRESENTATION_FRAME, "REPREZENTARE"),
                 shows(IDC_KIND_HEADING, "TIP Intreg"), shows(IDC_KIND_LABEL, "Integer(n)"),
                 shows(IDC_RANGE_LABEL, "Plaja"), shows(IDC_EXIT, "IESIRE"), shows(IDC_LANGUAGE_CODE, "RO"),
                 shows(IDC_VALUE, "0   "), shows(IDC_RANGE, "-128 ... +127"), shows(IDC_FIELD_7_0, zeros(8)),
                 shows(IDC_CANCEL, "CANCEL")}})},
        {"English right after start-up changes only Exit and the kind label",
         steps({{click(IDC_UK), checked(IDC_UK), shows(IDC_EXIT, "EXIT"), shows(IDC_KIND_LABEL, "Integer(n)"),
                 shows(IDC_LANGUAGE_CODE, "EN"), shows(IDC_VALUE_FRAME, "VALUE"), shows(0, "Bitmora")}})},
        {"Romanian, a kind, then English",
         steps({{click(IDC_RO), click(IDC_KIND_2), shows(IDC_KIND_LABEL, "Integer(2)"),
                 shows(IDC_VALUE_FRAME, "VALOARE"), click(IDC_UK), unchecked(IDC_RO), shows(IDC_VALUE_FRAME, "VALUE"),
                 shows(IDC_REPRESENTATION_FRAME, "REPRESENTATION"), shows(IDC_KIND_HEADING, "Integer KIND"),
                 shows(IDC_RANGE_LABEL, "Range"), shows(IDC_EXIT, "EXIT"), shows(IDC_LANGUAGE_CODE, "EN"),
                 shows(IDC_KIND_LABEL, "Integer(n)"), shows(IDC_RANGE, "-32768 ... +32767")}})},
        {"the pressed language button clicked again stays pressed",
         steps({{click(IDC_RO), click(IDC_RO), checked(IDC_RO), unchecked(IDC_UK), shows(IDC_LANGUAGE_CODE, "RO")}})},

        // The keyboard.
        {"Tab visits the enabled stops, the checked radio buttons among them",
         steps({{focus_on(IDC_COMPLEMENT), press(KEY_TAB), focus_on(IDC_EXIT), press(KEY_TAB), focus_on(IDC_VALUE),
                 press(KEY_TAB), focus_on(IDC_ZEROS), press(KEY_TAB), focus_on(IDC_ONES), press(KEY_TAB),
                 focus_on(IDC_CANCEL), press(KEY_TAB), focus_on(IDC_FIELD_7_0), press(KEY_TAB), focus_on(IDC_KIND_1),
                 press(KEY_TAB), focus_on(IDC_RANGE), press(KEY_TAB), focus_on(IDC_UK), press(KEY_TAB),
                 focus_on(IDC_LANGUAGE_CODE), press(KEY_TAB), focus_on(IDC_COMPLEMENT), shift_press(KEY_TAB),
                 focus_on(IDC_LANGUAGE_CODE), tab_stop(IDC_KIND_1, true), tab_stop(IDC_KIND_2, false)}})},
        {"the tab stop follows the checked kind",
         steps({{click(IDC_KIND_4), tab_stop(IDC_KIND_4, true), tab_stop(IDC_KIND_1, false), click(IDC_RO),
                 tab_stop(IDC_RO, true), tab_stop(IDC_UK, false)}})},
        {"Tab into a bit field selects it and rewrites the value",
         steps({retype(IDC_VALUE, "+3"), {press(KEY_TAB), press(KEY_TAB), press(KEY_TAB), press(KEY_TAB),
                                          focus_on(IDC_FIELD_7_0), shows(IDC_VALUE, "3"), type("1"),
                                          shows(IDC_FIELD_7_0, "1"), shows(IDC_VALUE, "1")}})},
        {"Enter clicks the push button that Tab reached",
         steps({{click(IDC_ONES), shows(IDC_FIELD_7_0, ones(8)), shift_press(KEY_TAB), focus_on(IDC_ZEROS),
                 press(KEY_RETURN), shows(IDC_FIELD_7_0, zeros(8)), shows(IDC_VALUE, "0"), focus_on(IDC_ZEROS)}})},
        {"kind 8 chosen with the arrow keys",
         steps({press_times(KEY_TAB, 7), {focus_on(IDC_KIND_1), press(KEY_DOWN), focus_on(IDC_KIND_2),
                                          checked(IDC_KIND_2), shows(IDC_KIND_LABEL, "Integer(2)"), press(KEY_RIGHT),
                                          checked(IDC_KIND_4), press(KEY_DOWN), focus_on(IDC_KIND_8),
                                          checked(IDC_KIND_8), unchecked(IDC_KIND_1), unchecked(IDC_KIND_4),
                                          shows(IDC_KIND_LABEL, "Integer(8)"), shows(IDC_RANGE, kind8_range),
                                          enabled(IDC_FIELD_63_32), tab_stop(IDC_KIND_8, true)},
                bits(zeros(32), zeros(16), zeros(8), zeros(8)),
                {press(KEY_UP), focus_on(IDC_KIND_4), shows(IDC_KIND_LABEL, "Integer(4)"), disabled(IDC_FIELD_63_32)}})},
        {"Romanian chosen with the arrow keys",
         steps({press_times(KEY_TAB, 9), {focus_on(IDC_UK), press(KEY_RIGHT), focus_on(IDC_RO), checked(IDC_RO),
                                          unchecked(IDC_UK), shows(IDC_VALUE_FRAME, "VALOARE"),
                                          shows(IDC_EXIT, "IESIRE"), shows(IDC_LANGUAGE_CODE, "RO"),
                                          press(KEY_LEFT), focus_on(IDC_UK), checked(IDC_UK),
                                          shows(IDC_VALUE_FRAME, "VALUE"), shows(IDC_EXIT, "EXIT")}})},
        {"a disabled bit field cannot be clicked into",
         steps({{click(IDC_FIELD_15_8), focus_on(IDC_COMPLEMENT), shows(IDC_FIELD_15_8, blanks(8))}})},
        {"the range box is read-only",
         steps({{click(IDC_RANGE), type("5"), shows(IDC_RANGE, "-128 ... +127")}})},

        // The mouse reaches every control where it stands, the frames around them included.
        {"kind 2, 5, then 0 <--> 1 pressed with the mouse",
         steps({{click(IDC_KIND_2)}, retype(IDC_VALUE, "5"), {click(IDC_COMPLEMENT), focus_on(IDC_COMPLEMENT)},
                bits("", "", ones(8), "11111010")})},
        {"a press on the REPRESENTATION frame reaches what lies beneath its centre",
         steps({{click(IDC_REPRESENTATION_FRAME), focus_on(IDC_COMPLEMENT), click(IDC_KIND_8),
                 click(IDC_REPRESENTATION_FRAME), focus_on(IDC_FIELD_63_32)}})},
        {"every bit field of kind 8 takes a click",
         steps({{click(IDC_KIND_8), click(IDC_FIELD_63_32), focus_on(IDC_FIELD_63_32), click(IDC_FIELD_31_16),
                 focus_on(IDC_FIELD_31_16), click_at(IDC_FIELD_15_8, 3), focus_on(IDC_FIELD_15_8), type("1"),
                 box(EXCESS_BIT, STOP), ok(), shows(IDC_FIELD_15_8, "00010000"),
                 click(IDC_FIELD_7_0), focus_on(IDC_FIELD_7_0), shows(IDC_VALUE, "4096")}})},

        // Texts are the Windows program's ANSI: one byte a character, '?' for
        // a character that its code page cannot hold.
        {"a letter beyond ASCII pasted into the bits is one character",
         steps({{click(IDC_FIELD_7_0), select(IDC_FIELD_7_0, 0, -1), paste("é0000000"), box(INVALID_BIT, WARNING),
                 shows(IDC_FIELD_7_0, "10000000"), ok(), shows(IDC_VALUE, "-128")}})},
        {"letters that the code page cannot hold arrive as their likeness or a question mark",
         steps({retype(IDC_VALUE, "-1жă€"), {box(INVALID_VALUE, WARNING), ok(), box(INVALID_VALUE, WARNING), ok(),
                                            box(INVALID_VALUE, WARNING), ok(), shows(IDC_VALUE, "-1?a€"),
                                            shows(IDC_FIELD_7_0, ones(8))}})},
        {"a one-line field takes a pasted text up to its first line break",
         steps({{click(IDC_VALUE), select(IDC_VALUE, 0, -1), paste("12\r\n34"), shows(IDC_FIELD_7_0, "00001100")}})},
        {"a letter beyond ASCII typed into a bit field is refused",
         steps({{click(IDC_FIELD_7_0), type("é"), shows(IDC_FIELD_7_0, zeros(8))}})},

        // A user's edit is a change even when the text comes out the same.
        {"a paste that leaves the value field as it was converts again",
         steps({retype(IDC_VALUE, "5"), {click(IDC_COMPLEMENT), shows(IDC_FIELD_7_0, "11111010"), click(IDC_VALUE),
                                         select(IDC_VALUE, 0, -1), paste("5"), shows(IDC_VALUE, "5"),
                                         shows(IDC_FIELD_7_0, "00000101")}})},

        // Ending the program while a box is open closes the box with it.
        {"Exit pressed while a box is open ends the program",
         steps({retype(IDC_VALUE, "x"), {box(INVALID_VALUE, WARNING), click(IDC_EXIT), leave_box(), ended()}})},
        {"CANCEL pressed while a box is open ends the program",
         steps({retype(IDC_VALUE, "x"), {box(INVALID_VALUE, WARNING), click(IDC_CANCEL), leave_box(), ended()}})},
        {"the close box pressed while a box is open ends the program",
         steps({retype(IDC_VALUE, "x"), {box(INVALID_VALUE, WARNING), close_window(), leave_box(), ended()}})},

        // The client area stands at the template's 40, 40 dialog units.
        {"the dialog stands where the template puts it", {client_at(40, 40)}},
    };
}

}  // namespace

const std::vector<Scenario>& scenario_table() {
    static const std::vector<Scenario> table = build_table();
    return table;
}

}  // namespace bitmora::testing
