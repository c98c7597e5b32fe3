// What a control of the template is, in the toolkit's terms: the only place
// outside the layer's parser that reads the window styles.
#include "dialog/dialog_template.h"
#include "dialog/manager/dialog_manager.h"

namespace bitmora {

namespace {

// Both 0x1000 constants are the same bit: the low style bits change meaning with the control's
// class, so each is tested only once the kind is known.
constexpr std::uint32_t STATIC_SUNKEN = 0x1000;      // SS_SUNKEN
constexpr std::uint32_t BUTTON_PUSH_LIKE = 0x1000;   // BS_PUSHLIKE
constexpr std::uint32_t BUTTON_FLAT = 0x8000;        // BS_FLAT
constexpr std::uint32_t EDIT_CENTER = 0x0001;        // ES_CENTER
constexpr std::uint32_t EXTENDED_CLIENT_EDGE = 0x0200;  // WS_EX_CLIENTEDGE

// A kind the layer does not recognise leaves the switch and becomes a plain static text, so each
// template control gets a type.
ControlType type_of(const TemplateControl& control) {
    switch (control_kind(control)) {
        case ControlKind::edit_box: return ControlType::edit;
        case ControlKind::push_button: return ControlType::push_button;
        case ControlKind::radio_button:
            return (control.style & BUTTON_PUSH_LIKE) ? ControlType::image_radio_button : ControlType::radio_button;
        case ControlKind::group_box: return ControlType::group_box;
        case ControlKind::static_text:
            return (control.style & STATIC_SUNKEN) ? ControlType::sunken_static : ControlType::static_text;
        case ControlKind::other: break;
    }
    return ControlType::static_text;
}

}  // namespace

// Fills in what the template alone decides; create_dialog adds the pixel rectangle, the radio
// group and the control pointer, then copies the flags into the ManagedControl.
ControlPlan control_plan(const TemplateControl& control) {
    ControlPlan plan;
    plan.id = control.id;
    plan.type = type_of(control);
    plan.text = control_kind(control) == ControlKind::edit_box ? std::string() : control.text;
    const std::uint32_t style = control.style;
    ControlFlags& flags = plan.flags;
    const bool edit = plan.type == ControlType::edit;
    flags.read_only = edit && (style & EDIT_READ_ONLY);
    flags.digits_only = edit && (style & EDIT_NUMBER);
    flags.centred = edit && (style & EDIT_CENTER);
    flags.client_edge = (control.ex_style & EXTENDED_CLIENT_EDGE) != 0;
    // The button type is a number held in the masked bits, not a flag of its own, hence the
    // comparison for equality.
    flags.default_button = plan.type == ControlType::push_button && (style & BUTTON_TYPE_MASK) == BUTTON_DEFAULT_PUSH;
    // A radio button with 0x9000 is push-like and flat; with 0x8000 alone it stays a plain radio
    // button and the flat bit is dropped.
    flags.flat = (plan.type == ControlType::push_button || plan.type == ControlType::image_radio_button) &&
                 (style & BUTTON_FLAT);
    // Only the starting value for a radio button: set_radio_checked later moves the tab stop with
    // the check.
    flags.tab_stop = (style & STYLE_TABSTOP) != 0;
    flags.group_start = (style & STYLE_GROUP) != 0;
    flags.enabled = (style & STYLE_DISABLED) == 0;
    flags.visible = (style & STYLE_VISIBLE) != 0;
    return plan;
}

// Null is accepted because destroy_window passes the window's focus, which may be none.
bool is_edit(const ManagedControl* control) { return control && control->type == ControlType::edit; }
bool is_push_button(const ManagedControl* control) {
    return control && control->type == ControlType::push_button;
}
bool is_radio(const ManagedControl* control) {
    return control &&
           (control->type == ControlType::radio_button || control->type == ControlType::image_radio_button);
}

// The tab stop is left out here, so create_dialog tests it separately.
bool can_take_focus(const ManagedControl* control) {
    return (is_edit(control) || is_push_button(control) || is_radio(control)) && control->flags.enabled &&
           control->flags.visible;
}

}  // namespace bitmora
