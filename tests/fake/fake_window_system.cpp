#include "tests/fake/fake_window_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialog/dialog.h"

namespace bitmora::testing {

namespace {

FakeWindow* window_of(void* native) { return static_cast<FakeWindow*>(native); }

Key key_of(int virtual_key) {
    switch (virtual_key) {
        case KEY_TAB: return Key::tab;
        case KEY_LEFT: return Key::left;
        case KEY_RIGHT: return Key::right;
        case KEY_UP: return Key::up;
        case KEY_DOWN: return Key::down;
        case KEY_RETURN: return Key::enter;
        case KEY_ESCAPE: return Key::escape;
        case KEY_F4: return Key::f4;
        case KEY_BACK: return Key::back;
        case KEY_DELETE: return Key::delete_key;
        case KEY_HOME: return Key::home;
        case KEY_END: return Key::end;
        case KEY_INSERT: return Key::insert;
        case KEY_SPACE: return Key::space;
        case KEY_C: return Key::letter_c;
        case KEY_V: return Key::letter_v;
        case KEY_X: return Key::letter_x;
        case KEY_Z: return Key::letter_z;
        default: return Key::other;
    }
}

// What lets a press through to what lies beneath.
bool transparent(const FakeWindow& control) {
    return !control.enabled || !control.visible || control.type == ControlType::static_text ||
           control.type == ControlType::sunken_static || control.type == ControlType::group_box;
}

}  // namespace

FakeWindow* FakeToolkit::find(int id) {
    if (!dialog_) return nullptr;
    for (auto& child : dialog_->children)
        if (child->id == id) return child.get();
    return nullptr;
}

// Resources

bool FakeToolkit::find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) {
    return template_available && id == IDD_MAIN && Toolkit::find_dialog_template(id, bytes, size);
}

IconHandle FakeToolkit::load_icon(int id, int width, int height) {
    icon_loads.insert(icon_loads.end(), {id, width, height});
    // A distinct non-null handle per icon, as a real system gives.
    static char handles[3];
    if (!available_icons.count(id)) return nullptr;
    return id == IDI_NUMBER ? &handles[0] : id == IDI_UK ? &handles[1] : &handles[2];
}

// Windows

void* FakeToolkit::create_window(const WindowPlan& plan, std::vector<void*>& controls) {
    if (creation_fails) return nullptr;
    if (dialog_) destroyed_.push_back(std::move(dialog_));
    dialog_ = std::make_unique<FakeWindow>();
    dialog_->text = plan.caption;
    dialog_->rect = plan.client;
    dialog_->visible = false;
    dialog_->window = plan.window;
    for (const ControlPlan& made : plan.controls) {
        auto child = std::make_unique<FakeWindow>();
        child->id = made.id;
        child->type = made.type;
        child->text = made.text;
        child->rect = made.rect;
        child->enabled = made.flags.enabled;
        child->visible = made.flags.visible;
        child->control = made.control;
        controls.push_back(child.get());
        dialog_->children.push_back(std::move(child));
    }
    auto id_at = [&](int index) { return index < 0 ? 0 : plan.controls[static_cast<std::size_t>(index)].id; };
    for (std::size_t i = 0; i < plan.controls.size(); ++i) {
        dialog_->children[i]->frame = id_at(plan.controls[i].frame);
        dialog_->children[i]->heading = id_at(plan.controls[i].heading);
    }
    close_item_enabled_ = true;
    return dialog_.get();
}

void FakeToolkit::set_default_button(void*, void* button) {
    default_button = button ? window_of(button)->id : 0;
}

void FakeToolkit::destroy_window(void* window) {
    if (dialog_ && window_of(window) == dialog_.get()) destroyed_.push_back(std::move(dialog_));
}

void FakeToolkit::show_window(void* window, ShowState state) {
    if (!dialog_ || window_of(window) != dialog_.get()) return;
    show_state = state;
    shown = true;
    dialog_->visible = state != ShowState::hidden;
}

void FakeToolkit::set_caption(void* window, const std::string& text) { window_of(window)->text = text; }
void FakeToolkit::set_text(void* control, const std::string& text) { window_of(control)->text = text; }
std::string FakeToolkit::edit_text(void* control) { return window_of(control)->text; }
void FakeToolkit::set_enabled(void* control, bool enabled) { window_of(control)->enabled = enabled; }
void FakeToolkit::set_checked(void* control, bool checked) { window_of(control)->checked = checked; }
void FakeToolkit::set_image(void* control, IconHandle icon) { window_of(control)->image = icon; }
Selection FakeToolkit::selection(void* control) { return window_of(control)->selection; }
void FakeToolkit::set_selection(void* control, Selection selection) { window_of(control)->selection = selection; }

void FakeToolkit::replace_text(void* control, int start, int end, const std::string& text) {
    FakeWindow* edit = window_of(control);
    edit->text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
    const int caret = start + static_cast<int>(text.size());
    edit->selection = {caret, caret};
}

// Messages

int FakeToolkit::run_message_loop() {
    while (!queue_.empty()) {
        FakeMessage message = queue_.front();
        queue_.erase(queue_.begin());
        if (message.kind == FakeMessage::quit) return quit_code_;
        dispatch(message);
    }
    // Nothing left to do and no quit: the loop would wait forever. Ending it
    // with a code the program never uses lets the test see that.
    return -1;
}

void FakeToolkit::post_quit(int code) {
    ++quit_posts;
    quit_code_ = code;
    queue_.push_back(FakeMessage{});
}

void FakeToolkit::post_key(int key, bool shift, bool alt, bool control) {
    queue_.push_back({alt ? FakeMessage::system_key_down : FakeMessage::key_down, key, shift, control});
}

void FakeToolkit::pump() {
    while (!queue_.empty() && queue_.front().kind != FakeMessage::quit) {
        FakeMessage message = queue_.front();
        queue_.erase(queue_.begin());
        dispatch(message);
    }
}

// A queued message as the program's loop hands it on: keys to the dialog
// manager, the close request to the dialog.
void FakeToolkit::dispatch(const FakeMessage& message) {
    if (!dialog_) return;
    if (message.kind == FakeMessage::close_request) {
        manager().close_requested(dialog_->window);
        return;
    }
    const KeyModifiers modifiers{message.shift, message.control, message.kind == FakeMessage::system_key_down};
    if (manager().key_down(dialog_->window, key_of(message.key), modifiers)) return;
    // A key that the dialog manager leaves is the focused control's: the
    // space bar types a blank into an edit.
    if (message.key == KEY_SPACE && !modifiers.control && !modifiers.alt && dialog_->window->active)
        if (FakeWindow* edit = focused_edit()) manager().user_edit(edit->control, " ", true);
}

void FakeToolkit::run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    boxes.push_back({std::string(text), std::string(caption), icon, mode, false});
    const BoxSeen opened = boxes.back();
    if (on_message_box && on_message_box(opened) == BoxAnswer::left_open) {
        pump();
        if (queue_.empty() && on_box_stayed) on_box_stayed();
    }
}

void FakeToolkit::exit_process(int code) {
    for (const BoxSeen& box : boxes)
        std::fprintf(stderr, "box: %s | %s | icon %d mode %d\n", box.caption.c_str(), box.text.c_str(),
                     static_cast<int>(box.icon), static_cast<int>(box.mode));
    std::fflush(stderr);
    std::exit(code);
}

// What a user does

void FakeToolkit::click(int id) {
    FakeWindow* aimed = find(id);
    if (!aimed) return;
    manager().window_pressed(dialog_->window);
    if (!dialog_ || !aimed->visible) return;
    // The press lands at the control's centre, on the control that the
    // window manager finds there: a disabled control, a text and a group
    // box let it through to what lies beneath; of the controls there the
    // first in the template is on top.
    const PixelRect& at = aimed->rect;
    const int x2 = 2 * at.x + at.width, y2 = 2 * at.y + at.height;  // the centre, doubled
    for (auto& child : dialog_->children) {
        const PixelRect& r = child->rect;
        if (transparent(*child) || 2 * r.x > x2 || x2 >= 2 * (r.x + r.width) || 2 * r.y > y2 ||
            y2 >= 2 * (r.y + r.height))
            continue;
        if (child->type == ControlType::edit) click_at(child->id, static_cast<int>(child->text.size()));
        else manager().clicked(child->control);
        return;
    }
}

void FakeToolkit::click_at(int id, int caret) {
    FakeWindow* edit = find(id);
    if (!edit) return;
    manager().window_pressed(dialog_->window);
    if (dialog_ && edit->type == ControlType::edit) manager().clicked(edit->control, caret);
}

FakeWindow* FakeToolkit::focused_edit() {
    ManagedControl* focus = dialog_ ? dialog_->window->focus : nullptr;
    return focus && focus->type == ControlType::edit ? window_of(focus->native) : nullptr;
}

void FakeToolkit::type(const std::string& characters) {
    for (char c : characters) {
        FakeWindow* edit = focused_edit();
        if (!edit) return;
        if (c == '\b') manager().key_down(dialog_->window, Key::back, {});
        else manager().user_edit(edit->control, std::string(1, c), true);
    }
}

// Another program's copy, then the paste into the focused edit.
void FakeToolkit::paste(const std::string& text) {
    if (!dialog_) return;
    set_clipboard_text(text);
    if (FakeWindow* edit = focused_edit()) manager().user_edit(edit->control, text, false);
}

void FakeToolkit::press(int key, bool shift, bool control) {
    post_key(key, shift, false, control);
    pump();
}

void FakeToolkit::double_click(int id, int caret) {
    click_at(id, caret);
    FakeWindow* edit = find(id);
    if (edit && edit->type == ControlType::edit) manager().double_clicked(edit->control);
}

bool FakeToolkit::clipboard_text(std::string& text) {
    if (clipboard_holds_text) text = clipboard;
    return clipboard_holds_text;
}

void FakeToolkit::set_clipboard_text(const std::string& text) {
    clipboard = text;
    clipboard_holds_text = true;
}

void FakeToolkit::press_alt_f4() {
    post_key(KEY_F4, false, true);
    pump();
}

void FakeToolkit::click_close_box() {
    // The close box posts its request, as the caption's button does.
    if (dialog_) queue_.push_back({FakeMessage::close_request, 0, false, false});
}

void FakeToolkit::announce(void*, void* focus, const std::string& text) {
    announcements.push_back({text, focus ? window_of(focus)->id : 0});
}

// The dialog manager's side of the fake

WindowHandle FakeWindowSystem::handle(int id) {
    FakeWindow* control = find(id);
    return control ? control->control : nullptr;
}

int FakeWindowSystem::focused_id() {
    FakeWindow* dialog = dialog_window();
    return dialog && dialog->window->focus ? dialog->window->focus->id : 0;
}

bool FakeWindowSystem::dialog_active() {
    FakeWindow* dialog = dialog_window();
    return dialog && dialog->window->active;
}

void FakeWindowSystem::go_idle() {
    if (!idle_timer_running || !dialog_window()) return;
    idle_timer_running = false;
    idle_elapsed(dialog_window()->window);
}

bool FakeWindowSystem::tab_stop(int id) {
    ManagedControl* control = control_of(handle(id));
    return control && control->flags.tab_stop;
}

}  // namespace bitmora::testing
