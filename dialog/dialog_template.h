// Reading a dialog template resource (DLGTEMPLATEEX or DLGTEMPLATE).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bitmora {

// Window styles the layer and the fake windowing system look at.
constexpr std::uint32_t STYLE_GROUP = 0x00020000;     // WS_GROUP
constexpr std::uint32_t STYLE_TABSTOP = 0x00010000;   // WS_TABSTOP
constexpr std::uint32_t STYLE_DISABLED = 0x08000000;  // WS_DISABLED
constexpr std::uint32_t STYLE_VISIBLE = 0x10000000;   // WS_VISIBLE
constexpr std::uint32_t BUTTON_TYPE_MASK = 0x0F;      // BS_TYPEMASK
constexpr std::uint32_t BUTTON_PUSH = 0x0;            // BS_PUSHBUTTON
constexpr std::uint32_t BUTTON_DEFAULT_PUSH = 0x1;    // BS_DEFPUSHBUTTON
constexpr std::uint32_t BUTTON_GROUP_BOX = 0x7;       // BS_GROUPBOX
constexpr std::uint32_t BUTTON_AUTO_RADIO = 0x9;      // BS_AUTORADIOBUTTON
constexpr std::uint32_t EDIT_NUMBER = 0x2000;         // ES_NUMBER
constexpr std::uint32_t EDIT_READ_ONLY = 0x0800;      // ES_READONLY

// The kinds of control the layer knows; every side builds the same kinds.
enum class ControlKind { static_text, group_box, push_button, radio_button, edit_box, other };

struct TemplateControl {
    std::int32_t id = 0;
    std::string class_name;  // lower case: "button", "edit", "static", ...
    std::string text;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

struct DialogTemplate {
    bool extended = false;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string caption;
    int point_size = 0;
    int font_weight = 0;
    bool italic = false;
    int charset = 0;
    std::string font;
    std::vector<TemplateControl> controls;
};

// A control's kind from its class and button style.
ControlKind control_kind(const TemplateControl& control);

// The dialog manager's group of controls that holds control `at` (of
// `count`), in order: from the control with WS_GROUP at or before it to the
// control before the next one, the list of controls taken as a circle (the
// controls before the first WS_GROUP belong to the group that wraps round
// from the last one). Arrow keys move within it, and an automatic radio
// button checked clears the others of it. `starts_group(i)` tells whether
// control i has WS_GROUP.
template <typename StartsGroup>
std::vector<int> dialog_group(int count, int at, StartsGroup starts_group) {
    int first = at;
    for (int step = 0; step < count && !starts_group(first); ++step) first = (first + count - 1) % count;
    std::vector<int> members{first};
    for (int next = (first + 1) % count; next != first && !starts_group(next); next = (next + 1) % count)
        members.push_back(next);
    return members;
}

// Parses the template bytes; false for a template that is cut short or malformed.
bool parse_dialog_template(const unsigned char* bytes, std::size_t size, DialogTemplate& result);

}  // namespace bitmora
