// The dialog built from its template over a toolkit, the seam's calls on
// it, and its destruction.
#include <algorithm>

#include "dialog/dialog_template.h"
#include "dialog/manager/dialog_manager.h"
#include "resources/template_bytes.h"

namespace bitmora {

bool Toolkit::find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) {
    (void)id;  // the program carries one template
    bytes = dialog_template_bytes(size);
    return bytes != nullptr;
}

ManagedControl* ManagedWindow::find(int id) const {
    for (const auto& control : controls)
        if (control->id == id) return control.get();
    return nullptr;
}

int ManagedWindow::index_of(const ManagedControl* control) const {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].get() == control) return static_cast<int>(i);
    return -1;
}

DialogManager::DialogManager(Toolkit& toolkit) : toolkit_(toolkit) { toolkit_.manager_ = this; }

DialogManager::~DialogManager() {
    if (toolkit_.manager_ == this) toolkit_.manager_ = nullptr;
}

ManagedWindow* DialogManager::window_of(WindowHandle handle) {
    auto* h = static_cast<ManagedHandle*>(handle);
    return h && h->is_window ? static_cast<ManagedWindow*>(h) : nullptr;
}

ManagedControl* DialogManager::control_of(WindowHandle handle) {
    auto* h = static_cast<ManagedHandle*>(handle);
    return h && !h->is_window ? static_cast<ManagedControl*>(h) : nullptr;
}

bool DialogManager::find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) {
    return toolkit_.find_dialog_template(id, bytes, size);
}

void DialogManager::notify(ManagedControl* control, Notification code) {
    ManagedWindow* window = control->owner;
    if (window->alive && window->record)
        dialog_window_command(*window->record, static_cast<std::uint16_t>(control->id), code);
}

WindowHandle DialogManager::create_dialog(const DialogTemplate& layout, DialogRecord& record) {
    // A window destroyed before is freed now: its toolkit's signals may
    // still have been running when it went.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const auto& w) { return !w->alive; }),
                   windows_.end());
    auto window = std::make_unique<ManagedWindow>();
    window->is_window = true;
    window->caption = layout.caption;
    window->units = toolkit_.base_units(layout.font, layout.point_size);
    const BaseUnits& units = window->units;

    WindowPlan plan;
    plan.caption = layout.caption;
    // Without an owner the template's position is the client area's on the screen.
    plan.client = {units.x(layout.x), units.y(layout.y), units.x(layout.width), units.y(layout.height)};
    plan.font = layout.font;
    plan.point_size = layout.point_size;
    plan.units = units;
    plan.window = window.get();
    int group_first = -1;
    for (const TemplateControl& t : layout.controls) {
        auto control = std::make_unique<ManagedControl>();
        ControlPlan made = control_plan(t);
        made.rect = {units.x(t.x), units.y(t.y), units.x(t.width), units.y(t.height)};
        // A radio button's group, as the layer reads it: from a radio
        // button met while no group is open to the next control that starts one.
        const int index = static_cast<int>(plan.controls.size());
        if (made.flags.group_start) group_first = -1;
        const bool radio = made.type == ControlType::radio_button || made.type == ControlType::image_radio_button;
        if (radio && group_first < 0) group_first = index;
        made.radio_group = radio ? group_first : -1;
        made.control = control.get();
        control->owner = window.get();
        control->id = made.id;
        control->type = made.type;
        control->flags = made.flags;
        control->text = made.text;
        control->rect = made.rect;
        // The first default push button is the template's; one after it is a plain one.
        control->default_look = made.flags.default_button && !window->default_button;
        if (control->default_look) window->default_button = control.get();
        window->controls.push_back(std::move(control));
        plan.controls.push_back(std::move(made));
    }
    find_structure(plan.controls);
    std::vector<void*> natives;
    window->native = toolkit_.create_window(plan, natives);
    if (!window->native || natives.size() != window->controls.size()) return nullptr;
    for (std::size_t i = 0; i < natives.size(); ++i) window->controls[i]->native = natives[i];

    ManagedWindow* made = window.get();
    made->record = &record;
    windows_.push_back(std::move(window));
    dialog_window_init(record, made);
    if (!made->alive) return nullptr;  // destroyed while being initialised

    // The init handler asked for the default focus: the first tab stop, an
    // edit's text selected. A push button that has it this way does not
    // become the one Enter clicks: that stays the default button.
    for (auto& control : made->controls)
        if (control->flags.tab_stop && can_take_focus(control.get())) {
            if (is_edit(control.get())) set_selection(control.get(), 0, -1);
            set_focus(made, control.get());
            break;
        }
    show_default(made);
    if (layout.style & STYLE_VISIBLE) activate(made, true);  // shown as it is made
    return made;
}

void DialogManager::show_window(WindowHandle handle, ShowState state) {
    ManagedWindow* window = window_of(handle);
    if (!window || !window->alive) return;
    toolkit_.show_window(window->native, state);
    if (state == ShowState::normal || state == ShowState::minimized || state == ShowState::maximized)
        activate(window, true);
}

// The destroy sequence: the activation goes, then the focus (an edit
// reports losing it), then the program hears of the destruction, and the
// window goes last.
void DialogManager::destroy_window(WindowHandle handle) {
    ManagedWindow* window = window_of(handle);
    if (!window || !window->alive) return;
    if (window->active) {
        window->active = false;
        if (window->record) dialog_window_activate(*window->record, false);
    }
    ManagedControl* losing = window->focus;
    window->focus = nullptr;
    window->saved_focus = nullptr;
    if (is_edit(losing)) notify(losing, Notification::kill_focus);
    if (window->record) dialog_window_destroy(*window->record);
    window->alive = false;
    window->record = nullptr;
    toolkit_.destroy_window(window->native);
}

void DialogManager::set_window_text(WindowHandle handle, const std::string& text) {
    if (ManagedWindow* window = window_of(handle)) {
        window->caption = text;
        if (window->alive) toolkit_.set_caption(window->native, text);
        return;
    }
    ManagedControl* control = control_of(handle);
    if (!control || !control->owner->alive) return;
    control->text = text;
    if (is_edit(control)) forget_undo(control, toolkit_.edit_text(control->native), text);
    toolkit_.set_text(control->native, text);
    if (control->id == language_control_) show_language(control->owner, text);
    if (is_edit(control)) {
        // An edit reports every text it is given, the same one too, with the caret at its start.
        toolkit_.set_selection(control->native, {0, 0});
        notify(control, Notification::update);
        notify(control, Notification::change);
    }
}

void DialogManager::set_caption_icon(WindowHandle handle, IconHandle icon) {
    ManagedWindow* window = window_of(handle);
    if (window && window->alive && icon) toolkit_.set_caption_icon(window->native, icon);
}

void DialogManager::set_button_image(WindowHandle handle, int id, IconHandle icon) {
    ManagedWindow* window = window_of(handle);
    ManagedControl* button = window && window->alive ? window->find(id) : nullptr;
    if (button && icon && (is_push_button(button) || is_radio(button))) toolkit_.set_image(button->native, icon);
}

void DialogManager::enable_close_item(WindowHandle handle, bool enabled) {
    ManagedWindow* window = window_of(handle);
    if (!window || !window->alive) return;
    window->close_enabled = enabled;
    toolkit_.enable_close_item(window->native, enabled);
}

WindowHandle DialogManager::control(WindowHandle dialog, int id) {
    ManagedWindow* window = window_of(dialog);
    return window && window->alive ? window->find(id) : nullptr;
}

std::string DialogManager::window_text(WindowHandle handle) {
    if (ManagedWindow* window = window_of(handle)) return window->caption;
    ManagedControl* control = control_of(handle);
    if (!control) return {};
    return is_edit(control) && control->owner->alive ? toolkit_.edit_text(control->native) : control->text;
}

bool DialogManager::is_enabled(WindowHandle handle) {
    ManagedControl* control = control_of(handle);
    return control && control->flags.enabled;
}

bool DialogManager::is_checked(WindowHandle handle) {
    ManagedControl* control = control_of(handle);
    return control && control->checked;
}

void DialogManager::set_checked(WindowHandle handle, bool checked) {
    if (ManagedControl* control = control_of(handle); control && control->owner->alive)
        set_radio_checked(control, checked);
}

// A radio button that is checked becomes the tab stop of its group, an
// unchecked one stops being one.
void DialogManager::set_radio_checked(ManagedControl* control, bool checked) {
    control->checked = checked;
    if (is_radio(control)) control->flags.tab_stop = checked;
    toolkit_.set_checked(control->native, checked);
}

}  // namespace bitmora
