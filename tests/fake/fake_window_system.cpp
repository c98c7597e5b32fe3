#include "tests/fake/fake_window_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialog/dialog.h"
#include "dialog/dialog_template.h"
#include "resources/resource_ids.h"
#include "resources/template_bytes.h"

namespace bitmora::testing {

namespace {

constexpr std::size_t EDIT_TEXT_LIMIT = 30000;

FakeWindow* window_of(WindowHandle handle) { return static_cast<FakeWindow*>(handle); }

bool is_edit(const FakeWindow* window) { return window && window->class_name == "edit"; }

unsigned button_type(const FakeWindow* window) {
    return window && window->class_name == "button" ? window->style & BUTTON_TYPE_MASK : 0xFFu;
}

bool is_push_button(const FakeWindow* window) {
    return button_type(window) == BUTTON_PUSH || button_type(window) == BUTTON_DEFAULT_PUSH;
}

bool is_auto_radio(const FakeWindow* window) { return button_type(window) == BUTTON_AUTO_RADIO; }

bool can_take_focus(const FakeWindow* window) {
    return window->enabled && window->visible && window->class_name != "static" &&
           button_type(window) != BUTTON_GROUP_BOX;
}

}  // namespace

FakeWindowSystem::FakeWindowSystem() = default;
FakeWindowSystem::~FakeWindowSystem() = default;

FakeWindow* FakeWindowSystem::find(int id) {
    if (!dialog_) return nullptr;
    for (auto& child : dialog_->children)
        if (child->id == id) return child.get();
    return nullptr;
}

int FakeWindowSystem::focused_id() const { return focus_ ? focus_->id : 0; }

FakeWindow* FakeWindowSystem::focused_control() { return focus_; }

// Resources

bool FakeWindowSystem::find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) {
    if (!template_available || id != IDD_MAIN) return false;
    bytes = bitmora::dialog_template_bytes(size);
    return bytes != nullptr;
}

IconHandle FakeWindowSystem::load_icon(int id, int width, int height) {
    icon_loads.insert(icon_loads.end(), {id, width, height});
    // A distinct non-null handle per icon, as a real system gives.
    static char handles[3];
    if (!available_icons.count(id)) return nullptr;
    return id == IDI_NUMBER ? &handles[0] : id == IDI_UK ? &handles[1] : &handles[2];
}

// Windows

WindowHandle FakeWindowSystem::create_dialog(int id, DialogRecord& dialog) {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    DialogTemplate parsed;
    if (creation_fails || !find_dialog_template(id, bytes, size) || !parse_dialog_template(bytes, size, parsed))
        return nullptr;
    if (dialog_) destroyed_.push_back(std::move(dialog_));
    dialog_ = std::make_unique<FakeWindow>();
    dialog_->class_name = "dialog";
    dialog_->text = parsed.caption;
    dialog_->style = parsed.style;
    dialog_->ex_style = parsed.ex_style;
    dialog_->visible = false;
    // Without a parent the template's position is the client area's on the screen.
    const ScreenPoint corner = pixels_of(parsed.x, parsed.y);
    dialog_->x = corner.x;
    dialog_->y = corner.y;
    for (const TemplateControl& control : parsed.controls) {
        auto child = std::make_unique<FakeWindow>();
        child->id = control.id;
        child->class_name = control.class_name;
        child->text = control.text;
        child->style = control.style;
        child->ex_style = control.ex_style;
        child->enabled = (control.style & STYLE_DISABLED) == 0;
        child->x = control.x;
        child->y = control.y;
        child->width = control.width;
        child->height = control.height;
        child->parent = dialog_.get();
        dialog_->children.push_back(std::move(child));
    }
    record_ = &dialog;
    focus_ = nullptr;
    close_item_enabled_ = true;
    dialog_window_init(dialog, dialog_.get());
    if (!dialog_) return nullptr;  // destroyed while being initialised
    // The init handler asked for the default focus: the first tab stop.
    for (auto& child : dialog_->children)
        if ((child->style & STYLE_TABSTOP) && can_take_focus(child.get())) {
            if (is_edit(child.get())) select(child->id, 0, static_cast<int>(child->text.size()));
            set_focus(child.get());
            break;
        }
    if (dialog_->style & 0x10000000) {  // WS_VISIBLE
        dialog_->visible = true;
        activate(true);
    }
    return dialog_.get();
}

void FakeWindowSystem::show_window(WindowHandle window, ShowState state) {
    if (window_of(window) != dialog_.get()) return;
    show_state = state;
    shown = true;
    dialog_->visible = state != ShowState::hidden;
    bool activates = state == ShowState::normal || state == ShowState::minimized || state == ShowState::maximized;
    if (activates && !active_) activate(true);
}

void FakeWindowSystem::destroy_window(WindowHandle window) {
    if (!dialog_ || window_of(window) != dialog_.get()) return;
    if (active_) {
        active_ = false;
        if (record_) dialog_window_activate(*record_, false);
    }
    FakeWindow* losing = focus_;
    focus_ = nullptr;
    saved_focus_ = nullptr;
    if (is_edit(losing)) notify(losing, Notification::kill_focus);
    if (record_) dialog_window_destroy(*record_);
    record_ = nullptr;
    destroyed_.push_back(std::move(dialog_));
}

void FakeWindowSystem::set_window_text(WindowHandle window, const std::string& text) {
    FakeWindow* target = window_of(window);
    target->text = text;
    if (is_edit(target)) {
        target->selection_start = target->selection_end = 0;
        notify(target, Notification::update);
        notify(target, Notification::change);
    }
}

void FakeWindowSystem::set_caption_icon(WindowHandle, IconHandle icon) { caption_icon = icon; }

void FakeWindowSystem::set_button_image(WindowHandle, int id, IconHandle icon) {
    if (FakeWindow* button = find(id)) button->image = icon;
}

void FakeWindowSystem::enable_close_item(WindowHandle, bool enabled) { close_item_enabled_ = enabled; }

WindowHandle FakeWindowSystem::control(WindowHandle dialog, int id) {
    if (!dialog_ || window_of(dialog) != dialog_.get()) return nullptr;
    return find(id);
}

std::string FakeWindowSystem::window_text(WindowHandle control) { return window_of(control)->text; }

bool FakeWindowSystem::is_enabled(WindowHandle control) { return window_of(control)->enabled; }

void FakeWindowSystem::enable(WindowHandle control, bool enabled) {
    FakeWindow* window = window_of(control);
    window->enabled = enabled;
    // A disabled control cannot keep the focus.
    if (!enabled && window == focus_) set_focus(nullptr);
    if (!enabled && window == saved_focus_) saved_focus_ = nullptr;
}

bool FakeWindowSystem::is_checked(WindowHandle control) { return window_of(control)->checked; }

void FakeWindowSystem::set_checked(WindowHandle control, bool checked) {
    FakeWindow* button = window_of(control);
    button->checked = checked;
    // A radio button that is checked becomes a tab stop, an unchecked one stops being one.
    if (is_auto_radio(button)) button->style = checked ? button->style | STYLE_TABSTOP : button->style & ~STYLE_TABSTOP;
}

int FakeWindowSystem::selection_end(WindowHandle control) {
    FakeWindow* edit = window_of(control);
    return std::max(edit->selection_start, edit->selection_end);
}

void FakeWindowSystem::set_selection(WindowHandle control, int start, int end) {
    FakeWindow* edit = window_of(control);
    int length = static_cast<int>(edit->text.size());
    if (end < 0) end = length;
    edit->selection_start = std::clamp(start, 0, length);
    edit->selection_end = std::clamp(end, 0, length);
}

// Messages

int FakeWindowSystem::run_message_loop() {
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

bool FakeWindowSystem::is_dialog_message(WindowHandle dialog, void* message) {
    if (!dialog_ || window_of(dialog) != dialog_.get()) return false;
    const FakeMessage& queued = *static_cast<FakeMessage*>(message);
    if (queued.kind == FakeMessage::key_down) {
        dialog_key(queued.key, queued.shift);
        return true;
    }
    if (queued.kind == FakeMessage::system_key_down && queued.key == KEY_F4) {
        // Alt+F4 reaches the dialog as Close from its window menu.
        if (close_item_enabled_) send_close();
        return true;
    }
    return false;
}

void FakeWindowSystem::post_quit(int code) {
    ++quit_posts;
    quit_code_ = code;
    queue_.push_back(FakeMessage{});
}

void FakeWindowSystem::post_key(int key, bool shift, bool alt) {
    queue_.push_back({alt ? FakeMessage::system_key_down : FakeMessage::key_down, key, shift});
}

void FakeWindowSystem::pump() {
    while (!queue_.empty() && queue_.front().kind != FakeMessage::quit) {
        FakeMessage message = queue_.front();
        queue_.erase(queue_.begin());
        dispatch(message);
    }
}

// A queued message as the program's loop hands it on: keys through the
// layer's is_dialog_message; the close request to the dialog itself.
void FakeWindowSystem::dispatch(const FakeMessage& message) {
    if (message.kind == FakeMessage::close_request) {
        if (dialog_ && close_item_enabled_) send_close();
        return;
    }
    FakeMessage taken = message;
    bitmora::is_dialog_message(&taken);
}

void FakeWindowSystem::message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    boxes.push_back({std::string(text), std::string(caption), icon, mode, false});
    BoxSeen opened = boxes.back();
    // The box takes the activation and the focus; the dialog keeps working.
    if (active_) activate(false);
    if (on_message_box && on_message_box(opened) == BoxAnswer::left_open) {
        pump();
        if (queue_.empty() && on_box_stayed) on_box_stayed();
    }
    // Closing it gives the activation back, and with it the focus.
    if (dialog_ && !active_) activate(true);
}

void FakeWindowSystem::exit_process(int code) {
    for (const BoxSeen& box : boxes)
        std::fprintf(stderr, "box: %s | %s | icon %d mode %d\n", box.caption.c_str(), box.text.c_str(),
                     static_cast<int>(box.icon), static_cast<int>(box.mode));
    std::fflush(stderr);
    std::exit(code);
}

// What a user does

void FakeWindowSystem::notify(FakeWindow* control, Notification code) {
    if (record_ && dialog_ && control->parent == dialog_.get())
        dialog_window_command(*record_, static_cast<std::uint16_t>(control->id), code);
}

void FakeWindowSystem::set_focus(FakeWindow* control) {
    if (control == focus_) return;
    FakeWindow* losing = focus_;
    focus_ = control;
    keyboard_default_ = nullptr;
    if (is_edit(losing)) notify(losing, Notification::kill_focus);
    if (is_edit(control) && focus_ == control) notify(control, Notification::set_focus);
}

void FakeWindowSystem::activate(bool active) {
    if (!dialog_ || active == active_) return;
    active_ = active;
    if (active) {
        if (record_) dialog_window_activate(*record_, true);
        FakeWindow* restore = saved_focus_;
        saved_focus_ = nullptr;
        if (restore && dialog_) set_focus(restore);
    } else {
        saved_focus_ = focus_;
        set_focus(nullptr);
        if (record_) dialog_window_activate(*record_, false);
    }
}

// A click anywhere on the dialog while a box is open (on a disabled control
// or a label too) activates the dialog and raises it above the box: the
// focus it had comes back first, then goes where the click was. The box
// stays open, and closing it later leaves the activation where it is.
void FakeWindowSystem::activate_by_click() {
    if (dialog_ && !active_) activate(true);
}

void FakeWindowSystem::replace_selection(FakeWindow* edit, const std::string& text) {
    int start = std::min(edit->selection_start, edit->selection_end);
    int end = std::max(edit->selection_start, edit->selection_end);
    // Typing and pasting stop at the edit control's limit of 30,000
    // characters: what does not fit is left out.
    const std::size_t kept = edit->text.size() - static_cast<std::size_t>(end - start);
    const std::size_t room = kept < EDIT_TEXT_LIMIT ? EDIT_TEXT_LIMIT - kept : 0;
    const std::string inserted = text.substr(0, room);
    edit->text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), inserted);
    edit->selection_start = edit->selection_end = start + static_cast<int>(inserted.size());
    // Anything removed or inserted is a change, even when the text comes
    // out as it was (a paste of the selected text over itself).
    if (inserted.empty() && start == end) return;
    notify(edit, Notification::update);
    notify(edit, Notification::change);
}

void FakeWindowSystem::click(int id) {
    FakeWindow* aimed = find(id);
    if (aimed) activate_by_click();
    if (!aimed || !aimed->visible) return;
    // The press lands at the control's centre, on the control that the
    // window manager finds there: a disabled control, a static text and a
    // group box let it through to what lies beneath; of the controls there
    // the first in the template is on top.
    const int x2 = 2 * aimed->x + aimed->width, y2 = 2 * aimed->y + aimed->height;  // the centre, doubled
    FakeWindow* control = nullptr;
    for (auto& child : dialog_->children) {
        const bool transparent = !child->enabled || !child->visible || child->class_name == "static" ||
                                 button_type(child.get()) == BUTTON_GROUP_BOX;
        if (!transparent && 2 * child->x <= x2 && x2 < 2 * (child->x + child->width) && 2 * child->y <= y2 &&
            y2 < 2 * (child->y + child->height)) {
            control = child.get();
            break;
        }
    }
    if (!control) return;
    id = control->id;
    if (is_edit(control)) {
        click_at(id, static_cast<int>(control->text.size()));
        return;
    }
    if (!is_push_button(control) && !is_auto_radio(control)) return;
    set_focus(control);
    if (is_auto_radio(control)) check_in_group(control);
    notify(control, Notification::clicked);
}

// The dialog-manager group that holds control `at`.
std::vector<int> FakeWindowSystem::group_around(int at) const {
    const auto& children = dialog_->children;
    return dialog_group(static_cast<int>(children.size()), at,
                        [&](int i) { return (children[static_cast<std::size_t>(i)]->style & STYLE_GROUP) != 0; });
}

void FakeWindowSystem::check_in_group(FakeWindow* radio) {
    set_checked(radio, true);
    // The other radio buttons of its group go off.
    auto& children = dialog_->children;
    int at = static_cast<int>(std::find_if(children.begin(), children.end(), [&](auto& c) { return c.get() == radio; }) -
                              children.begin());
    for (int i : group_around(at))
        if (children[i].get() != radio && is_auto_radio(children[i].get())) set_checked(children[i].get(), false);
}

void FakeWindowSystem::move_in_group(bool backward) {
    if (!dialog_) return;
    auto& children = dialog_->children;
    int at = -1;
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        if (children[i].get() == focus_) at = i;
    if (at < 0) return;
    const std::vector<int> group = group_around(at);
    const int count = static_cast<int>(group.size());
    const int place = static_cast<int>(std::find(group.begin(), group.end(), at) - group.begin());
    for (int step = 1; step < count; ++step) {
        FakeWindow* candidate = children[group[(place + (backward ? -step : step) + count) % count]].get();
        if (!candidate->enabled || !candidate->visible) continue;
        if (is_auto_radio(candidate)) {
            // A radio button reached by an arrow is focused and, unless it
            // already is, checked as if clicked.
            set_focus(candidate);
            if (!candidate->checked) {
                check_in_group(candidate);
                notify(candidate, Notification::clicked);
            }
        } else {
            if (is_edit(candidate)) select(candidate->id, 0, static_cast<int>(candidate->text.size()));
            set_focus(candidate);
            if (is_push_button(candidate)) keyboard_default_ = candidate;
        }
        return;
    }
}

void FakeWindowSystem::click_at(int id, int caret) {
    FakeWindow* edit = find(id);
    if (edit) activate_by_click();
    if (!is_edit(edit) || !edit->enabled || !edit->visible) return;
    set_focus(edit);
    if (focus_ == edit) select(id, caret, caret);
}

void FakeWindowSystem::select(int id, int start, int end) {
    if (FakeWindow* edit = find(id); is_edit(edit)) set_selection(edit, start, end);
}

void FakeWindowSystem::type(const std::string& characters) {
    for (char c : characters) {
        FakeWindow* edit = focused_control();
        if (!is_edit(edit) || (edit->style & EDIT_READ_ONLY)) return;
        if (c == '\b') {
            if (edit->selection_start == edit->selection_end && edit->selection_end > 0)
                edit->selection_start = edit->selection_end - 1;
            replace_selection(edit, "");
            continue;
        }
        // A number field refuses what is not a digit as typed input.
        if ((edit->style & EDIT_NUMBER) && (c < '0' || c > '9')) continue;
        replace_selection(edit, std::string(1, c));
    }
}

void FakeWindowSystem::paste(const std::string& text) {
    FakeWindow* edit = focused_control();
    if (!is_edit(edit) || (edit->style & EDIT_READ_ONLY)) return;
    replace_selection(edit, text);
}

void FakeWindowSystem::press(int key, bool shift) {
    post_key(key, shift, false);
    pump();
}

void FakeWindowSystem::press_alt_f4() {
    post_key(KEY_F4, false, true);
    pump();
}

void FakeWindowSystem::click_close_box() {
    // The close box posts its request, as the caption's button does.
    if (dialog_) queue_.push_back({FakeMessage::close_request, 0, false});
}

void FakeWindowSystem::send_close() {
    // The dialog turns a close request into a click of its cancel button.
    if (FakeWindow* cancel = find(CANCEL_ID)) notify(cancel, Notification::clicked);
}

void FakeWindowSystem::move_focus(bool backward) {
    auto& children = dialog_->children;
    int count = static_cast<int>(children.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (children[i].get() == focus_) at = i;
    for (int step = 1; step <= count; ++step) {
        int next = ((at < 0 ? (backward ? 0 : -1) : at) + (backward ? -step : step) + 2 * count) % count;
        FakeWindow* candidate = children[next].get();
        if ((candidate->style & STYLE_TABSTOP) && can_take_focus(candidate)) {
            // Tabbing into an edit selects its whole text before it gains the focus.
            if (is_edit(candidate)) select(candidate->id, 0, static_cast<int>(candidate->text.size()));
            set_focus(candidate);
            if (is_push_button(candidate)) keyboard_default_ = candidate;
            return;
        }
    }
}

void FakeWindowSystem::dialog_key(int key, bool shift) {
    FakeWindow* focused = focused_control();
    switch (key) {
        case KEY_TAB: move_focus(shift); return;
        case KEY_LEFT:
        case KEY_UP:
        case KEY_RIGHT:
        case KEY_DOWN: {
            const bool backward = key == KEY_LEFT || key == KEY_UP;
            // An edit takes the arrows for its caret: one character from the
            // caret's end of the selection, Up as Left and Down as Right, the
            // selection dropped unless Shift extends it.
            if (is_edit(focused)) {
                const int length = static_cast<int>(focused->text.size());
                const int caret = std::clamp(focused->selection_end + (backward ? -1 : 1), 0, length);
                if (!shift) focused->selection_start = caret;
                focused->selection_end = caret;
                return;
            }
            move_in_group(backward);
            return;
        }
        case KEY_ESCAPE:
            if (FakeWindow* cancel = find(CANCEL_ID)) notify(cancel, Notification::clicked);
            return;
        case KEY_RETURN: {
            // Enter clicks the focused push button when Tab brought the focus
            // there (the dialog manager then makes it the default), else the
            // template's default button.
            FakeWindow* target = is_push_button(focused) && focused == keyboard_default_ ? focused : nullptr;
            if (!target)
                for (auto& child : dialog_->children)
                    if (button_type(child.get()) == BUTTON_DEFAULT_PUSH) target = child.get();
            if (target && target->enabled) notify(target, Notification::clicked);
            return;
        }
        case KEY_BACK: type("\b"); return;
        case KEY_DELETE:
            if (is_edit(focused) && !(focused->style & EDIT_READ_ONLY)) {
                if (focused->selection_start == focused->selection_end &&
                    focused->selection_end < static_cast<int>(focused->text.size()))
                    focused->selection_end = focused->selection_start + 1;
                replace_selection(focused, "");
            }
            return;
        default: return;
    }
}

}  // namespace bitmora::testing
