#include "dialog/web/web_window_system.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "dialog/ansi_text.h"
#include "dialog/dialog.h"
#include "dialog/dialog_template.h"
#include "resources/template_bytes.h"

// The page's half (dialog/web/web_page.js) is BitmoraPage. Texts cross in
// UTF-8 with their length in bytes: the program's ANSI text as the
// characters the Windows program shows for it, and what the page shows back
// as the program's ANSI (dialog/ansi_text.h).

// clang-format off
EM_JS(void, page_create_dialog, (const char* caption, int caption_length, int x, int y, int width, int height,
                                 const char* font, int font_length, int point_size), {
    BitmoraPage.createDialog(UTF8ToString(caption, caption_length), x, y, width, height, UTF8ToString(font, font_length),
                             point_size);
});
EM_JS(void, page_add_control, (int index, int id, const char* class_name, const char* text, int text_length,
                               unsigned style, unsigned ex_style, int x, int y, int width, int height, int group), {
    BitmoraPage.addControl(index, id, UTF8ToString(class_name), UTF8ToString(text, text_length), style, ex_style, x, y,
                           width, height, group);
});
EM_JS(void, page_name_control, (int id, const char* name), { BitmoraPage.names[id] = UTF8ToString(name); });
EM_JS(void, page_language_control, (int id), { BitmoraPage.languageControl = id; });
EM_JS(void, page_destroy_dialog, (), { BitmoraPage.destroyDialog(); });
EM_JS(void, page_attach_dialog, (), { BitmoraPage.attachDialog(); });
EM_JS(void, page_enable_close, (int enabled), {
    var close = BitmoraPage.root && BitmoraPage.root.querySelector('.bm-close');
    if (close) close.disabled = !enabled;
});
EM_JS(void, page_show, (const char* state), { BitmoraPage.show(UTF8ToString(state)); });
EM_JS(int, page_show_state_is, (const char* state), {
    return BitmoraPage.root && BitmoraPage.root.dataset.showState === UTF8ToString(state) ? 1 : 0;
});
EM_JS(void, page_set_icon, (int index, const char* url), { BitmoraPage.setIcon(index, UTF8ToString(url)); });
EM_JS(int, page_text_bytes, (int index), { return lengthBytesUTF8(BitmoraPage.getText(index)); });
EM_JS(void, page_copy_text, (int index, char* buffer, int size), {
    stringToUTF8(BitmoraPage.getText(index), buffer, size);
});
EM_JS(int, page_text_length, (int index), { return BitmoraPage.getText(index).length; });
EM_JS(void, page_set_text, (int index, const char* text, int length), {
    BitmoraPage.setText(index, UTF8ToString(text, length));
});
EM_JS(int, page_is_enabled, (int index), { return BitmoraPage.isEnabled(index) ? 1 : 0; });
EM_JS(void, page_enable, (int index, int enabled), { BitmoraPage.enable(index, !!enabled); });
EM_JS(int, page_is_checked, (int index), { return BitmoraPage.controls[index].checked ? 1 : 0; });
EM_JS(void, page_set_checked, (int index, int checked), { BitmoraPage.controls[index].checked = !!checked; });
EM_JS(void, page_set_tab_stop, (int index, int stop), { BitmoraPage.setTabStop(index, !!stop); });
EM_JS(int, page_selection_end, (int index), {
    var element = BitmoraPage.controls[index];
    return Math.max(element.selectionStart, element.selectionEnd);
});
EM_JS(void, page_set_selection, (int index, int start, int end), {
    // As EM_SETSEL: a start after the end selects backward from it.
    BitmoraPage.controls[index].setSelectionRange(Math.min(start, end), Math.max(start, end),
                                                  start > end ? 'backward' : 'forward');
});
EM_JS(int, page_focused, (), { return BitmoraPage.focused(); });
EM_JS(void, page_focus, (int index), { BitmoraPage.focus(index); });
EM_JS(int, page_queue_length, (), { return BitmoraPage.queue.length; });
EM_JS(int, page_take_event, (int from, int* out), {
    if (BitmoraPage.queue.length <= from) return 0;
    var event = BitmoraPage.queue.splice(from, 1)[0];
    for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = event[i];
    return 1;
});
EM_ASYNC_JS(void, page_wait_event, (), {
    await new Promise(function (resolve) {
        if (BitmoraPage.queue.length) resolve();
        else BitmoraPage.wake = resolve;
    });
});
EM_JS(int, page_open_box, (const char* text, int text_length, const char* caption, int caption_length,
                           const char* icon, const char* mode), {
    return BitmoraPage.openBox(UTF8ToString(text, text_length), UTF8ToString(caption, caption_length),
                               UTF8ToString(icon), UTF8ToString(mode));
});
EM_JS(void, page_close_box, (int number), { BitmoraPage.closeBox(number); });
EM_JS(int, page_focus_lost, (), {
    // Nothing has the focus: a box that had it has just gone.
    var active = document.activeElement;
    return !active || active === document.body ? BitmoraPage.lastFocus : -1;
});
EM_JS(void, page_ended, (int code), { BitmoraPage.ended(code); });
// clang-format on

// A character typed on the page, as the program's ANSI loop hands it on: in
// its code page, and one the code page cannot hold as its nearest likeness or
// '?'. The edit shows the character the program got.
extern "C" EMSCRIPTEN_KEEPALIVE int bitmora_typed_character(int code_point) {
    using namespace bitmora;
    return static_cast<int>(unicode_of_ansi(ansi_of_unicode(static_cast<char32_t>(code_point))));
}

namespace bitmora {

namespace {

WebControl* control_of(WindowHandle handle) { return static_cast<WebControl*>(handle); }

bool is_edit(const WebControl* control) { return control && control->class_name == "edit"; }

unsigned button_type(const WebControl* control) {
    return control && control->class_name == "button" ? control->style & BUTTON_TYPE_MASK : 0xFFu;
}

bool is_push_button(const WebControl* control) {
    return button_type(control) == BUTTON_PUSH || button_type(control) == BUTTON_DEFAULT_PUSH;
}

bool is_auto_radio(const WebControl* control) { return button_type(control) == BUTTON_AUTO_RADIO; }

const char* show_state_name(ShowState state) {
    switch (state) {
        case ShowState::hidden: return "hidden";
        case ShowState::minimized:
        case ShowState::minimized_no_activate: return "minimized";
        case ShowState::maximized: return "maximized";
        default: return "normal";
    }
}

int byte_count(std::string_view text) { return static_cast<int>(text.size()); }

const char* icon_name(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::warning: return "warning";
        case BoxIcon::error: return "error";
        default: return "none";
    }
}

}  // namespace

WebWindowSystem::WebWindowSystem() = default;
WebWindowSystem::~WebWindowSystem() = default;

void WebWindowSystem::add_icon(int id, std::string file) { icon_urls_[id] = "icons/" + file; }

void WebWindowSystem::name_control(int id, std::string name) {
    page_name_control(id, name.c_str());
    names_[id] = std::move(name);
}

void WebWindowSystem::language_shown_by(int id) { page_language_control(id); }

void WebWindowSystem::show_ended(int code) { page_ended(code); }

WebControl* WebWindowSystem::find(int id) {
    if (!dialog_) return nullptr;
    for (auto& control : dialog_->controls)
        if (control->id == id) return control.get();
    return nullptr;
}

WebControl* WebWindowSystem::control_at(int index) {
    if (!dialog_ || index < 0 || index >= static_cast<int>(dialog_->controls.size())) return nullptr;
    return dialog_->controls[static_cast<std::size_t>(index)].get();
}

int WebWindowSystem::focused_id() {
    WebControl* focused = control_at(page_focused());
    return focused ? focused->id : 0;
}

bool WebWindowSystem::tab_stop(int id) {
    WebControl* control = find(id);
    return control && (control->style & STYLE_TABSTOP);
}

bool WebWindowSystem::minimized() { return dialog_ && page_show_state_is("minimized"); }

// Resources

bool WebWindowSystem::find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) {
    if (id != 101) return false;
    bytes = dialog_template_bytes(size);
    return bytes != nullptr;
}

IconHandle WebWindowSystem::load_icon(int id, int, int) {
    if (!icon_urls_.count(id)) return nullptr;
    icons_.push_back(std::make_unique<int>(id));
    return icons_.back().get();
}

// Windows

WindowHandle WebWindowSystem::create_dialog(const DialogTemplate&, DialogRecord& record) {
    const int id = record.dialog_id;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    DialogTemplate parsed;
    if (!find_dialog_template(id, bytes, size) || !parse_dialog_template(bytes, size, parsed)) return nullptr;
    if (dialog_) destroyed_.push_back(std::move(dialog_));
    dialog_ = std::make_unique<WebDialog>();
    dialog_->record = &record;
    for (const TemplateControl& control : parsed.controls) {
        auto made = std::make_unique<WebControl>();
        made->index = static_cast<int>(dialog_->controls.size());
        made->id = control.id;
        made->class_name = control.class_name;
        made->style = control.style;
        dialog_->controls.push_back(std::move(made));
    }
    const std::string caption = utf8_from_ansi(parsed.caption), font = utf8_from_ansi(parsed.font);
    page_create_dialog(caption.data(), byte_count(caption), parsed.x, parsed.y, parsed.width, parsed.height, font.data(),
                       byte_count(font), parsed.point_size);
    for (std::size_t i = 0; i < parsed.controls.size(); ++i) {
        const TemplateControl& control = parsed.controls[i];
        const int group = group_around(static_cast<int>(i)).front();
        const std::string text = utf8_from_ansi(control.text);
        page_add_control(static_cast<int>(i), control.id, control.class_name.c_str(), text.data(), byte_count(text),
                         control.style, control.ex_style, control.x, control.y, control.width, control.height, group);
    }
    saved_focus_ = keyboard_default_ = nullptr;
    active_ = false;
    close_item_enabled_ = true;
    WebDialog* created = dialog_.get();
    dialog_window_init(record, created);
    if (dialog_.get() != created) return nullptr;  // destroyed while being initialised
    page_attach_dialog();
    // The default focus: the first tab stop, an edit with its text selected.
    for (auto& control : dialog_->controls)
        if ((control->style & STYLE_TABSTOP) && can_take_focus(control.get())) {
            if (is_edit(control.get())) page_set_selection(control->index, 0, page_text_length(control->index));
            set_focus(control.get());
            break;
        }
    if (parsed.style & 0x10000000) activate(true);  // WS_VISIBLE
    return created;
}

void WebWindowSystem::show_window(WindowHandle window, ShowState state) {
    if (!dialog_ || window != dialog_.get()) return;
    page_show(show_state_name(state));
    bool activates = state == ShowState::normal || state == ShowState::minimized || state == ShowState::maximized;
    if (activates && !active_) activate(true);
}

void WebWindowSystem::destroy_window(WindowHandle window) {
    if (!dialog_ || window != dialog_.get()) return;
    if (active_) {
        active_ = false;
        if (dialog_->record) dialog_window_activate(*dialog_->record, false);
    }
    saved_focus_ = keyboard_default_ = nullptr;
    reporting([] { page_focus(-1); });
    DialogRecord* record = dialog_->record;
    dialog_->record = nullptr;
    if (record) dialog_window_destroy(*record);
    page_destroy_dialog();
    if (dialog_) destroyed_.push_back(std::move(dialog_));
}

void WebWindowSystem::set_window_text(WindowHandle window, const std::string& text) {
    if (!dialog_) return;
    const std::string shown = utf8_from_ansi(text);
    if (window == dialog_.get()) {
        page_set_text(-1, shown.data(), byte_count(shown));
        return;
    }
    WebControl* control = control_of(window);
    page_set_text(control->index, shown.data(), byte_count(shown));
    // A program's write to an edit reports itself at once, as typing does.
    if (is_edit(control)) {
        notify(control, Notification::update);
        notify(control, Notification::change);
    }
}

void WebWindowSystem::set_caption_icon(WindowHandle window, IconHandle icon) {
    if (!dialog_ || window != dialog_.get()) return;
    page_set_icon(-1, icon ? icon_urls_[*static_cast<int*>(icon)].c_str() : "");
}

void WebWindowSystem::set_button_image(WindowHandle window, int id, IconHandle icon) {
    if (!dialog_ || window != dialog_.get()) return;
    if (WebControl* button = find(id); button && button->class_name == "button")
        page_set_icon(button->index, icon ? icon_urls_[*static_cast<int*>(icon)].c_str() : "");
}

void WebWindowSystem::enable_close_item(WindowHandle window, bool enabled) {
    if (!dialog_ || window != dialog_.get()) return;
    close_item_enabled_ = enabled;
    page_enable_close(enabled);
}

WindowHandle WebWindowSystem::control(WindowHandle window, int id) {
    if (!dialog_ || window != dialog_.get()) return nullptr;
    return find(id);
}

std::string WebWindowSystem::window_text(WindowHandle window) {
    const int index = dialog_ && window == dialog_.get() ? -1 : control_of(window)->index;
    std::string shown(static_cast<std::size_t>(page_text_bytes(index)) + 1, '\0');
    page_copy_text(index, shown.data(), byte_count(shown));
    shown.pop_back();
    return ansi_from_utf8(shown);
}

bool WebWindowSystem::is_enabled(WindowHandle window) { return page_is_enabled(control_of(window)->index) != 0; }

void WebWindowSystem::enable(WindowHandle window, bool enabled) {
    WebControl* control = control_of(window);
    // A control that is disabled loses the focus, which it reports.
    reporting([&] { page_enable(control->index, enabled); });
    if (!enabled && control == saved_focus_) saved_focus_ = nullptr;
}

bool WebWindowSystem::is_checked(WindowHandle window) { return page_is_checked(control_of(window)->index) != 0; }

void WebWindowSystem::set_checked(WindowHandle window, bool checked) {
    WebControl* button = control_of(window);
    page_set_checked(button->index, checked);
    // A checked radio button is its group's tab stop, an unchecked one is none.
    if (is_auto_radio(button)) {
        button->style = checked ? button->style | STYLE_TABSTOP : button->style & ~STYLE_TABSTOP;
        page_set_tab_stop(button->index, checked);
    }
}

int WebWindowSystem::selection_end(WindowHandle window) { return page_selection_end(control_of(window)->index); }

void WebWindowSystem::set_selection(WindowHandle window, int start, int end) {
    WebControl* edit = control_of(window);
    const int length = page_text_length(edit->index);
    if (end < 0) end = length;
    page_set_selection(edit->index, std::clamp(start, 0, length), std::clamp(end, 0, length));
}

// Events

bool WebWindowSystem::take_event(PageEvent& event) {
    int fields[4] = {};
    if (!page_take_event(0, fields)) return false;
    event.kind = static_cast<PageEvent::Kind>(fields[0]);
    event.target = fields[1];
    event.shift = fields[2] != 0;
    event.alt = fields[3] != 0;
    return true;
}

void WebWindowSystem::wait_for_event() { page_wait_event(); }

// Runs a page action and hands the program, at once, the events that the
// action itself caused (the focus leaving one control, reaching another).
template <typename Action>
void WebWindowSystem::reporting(Action action) {
    const int before = page_queue_length();
    action();
    int fields[4] = {};
    while (page_take_event(before, fields)) {
        PageEvent event;
        event.kind = static_cast<PageEvent::Kind>(fields[0]);
        event.target = fields[1];
        event.shift = fields[2] != 0;
        event.alt = fields[3] != 0;
        dispatch(event);
    }
}

void WebWindowSystem::dispatch(const PageEvent& event) {
    switch (event.kind) {
        case PageEvent::clicked:
            if (WebControl* control = control_at(event.target)) {
                if (is_push_button(control)) keyboard_default_ = nullptr;
                // The browser checked a clicked radio button and cleared its
                // group; the group's tab stop follows, as with BM_SETCHECK.
                if (is_auto_radio(control))
                    for (int i : group_around(control->index))
                        if (is_auto_radio(control_at(i))) set_checked(control_at(i), page_is_checked(i) != 0);
                notify(control, Notification::clicked);
            }
            break;
        case PageEvent::set_focus:
            keyboard_default_ = nullptr;
            notify(control_at(event.target), Notification::set_focus);
            break;
        case PageEvent::kill_focus: notify(control_at(event.target), Notification::kill_focus); break;
        case PageEvent::input:
            if (WebControl* control = control_at(event.target)) {
                notify(control, Notification::update);
                notify(control, Notification::change);
            }
            break;
        case PageEvent::key: {
            PageEvent message = event;
            bitmora::is_dialog_message(&message);  // nothing else would handle it
            break;
        }
        case PageEvent::box_ok: answered_boxes_.push_back(event.target); break;
        case PageEvent::activate:
            // A press on the dialog or on a box: the window pressed becomes
            // the active one. As in the dialog manager, a dialog made active
            // gets its focus back first (wherever the press landed, a label
            // or a disabled control too); then the focus goes to what the
            // press focused, if anything.
            if (dialog_ && event.target && !active_) {
                WebControl* pressed = control_at(page_focused());
                activate(true);
                if (pressed && dialog_ && control_at(page_focused()) != pressed) set_focus(pressed);
            } else if (dialog_ && !event.target && active_) {
                active_ = false;
                if (dialog_->record) dialog_window_activate(*dialog_->record, false);
            }
            break;
        case PageEvent::close:
            if (dialog_ && close_item_enabled_) click_cancel();
            break;
        default: break;
    }
}

void WebWindowSystem::dispatch_queued() {
    PageEvent event;
    while (take_event(event)) dispatch(event);
}

int WebWindowSystem::run_message_loop() {
    for (;;) {
        PageEvent event;
        if (take_event(event)) {
            dispatch(event);
            continue;
        }
        if (quit_pending_) {
            quit_pending_ = false;
            return quit_code_;
        }
        wait_for_event();
    }
}

bool WebWindowSystem::is_dialog_message(WindowHandle window, void* message) {
    if (!dialog_ || window != dialog_.get()) return false;
    const PageEvent& event = *static_cast<PageEvent*>(message);
    if (event.kind != PageEvent::key) return false;
    dialog_key(event.target, event.shift, event.alt);
    return true;
}

void WebWindowSystem::post_quit(int code) {
    quit_pending_ = true;
    quit_code_ = code;
}

// Message boxes

int WebWindowSystem::open_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    // The box takes the activation, and with it the focus.
    if (active_) activate(false);
    int number = 0;
    reporting([&] {
        const std::string shown_text = utf8_from_ansi(text), shown_caption = utf8_from_ansi(caption);
        number = page_open_box(shown_text.data(), byte_count(shown_text), shown_caption.data(),
                               byte_count(shown_caption), icon_name(icon),
                               mode == BoxMode::task_modal ? "task_modal" : "plain");
    });
    return number;
}

// The box's own loop ends when the box is answered, or when the program has
// posted its quit: as MessageBoxA's loop, which posts the quit again for the
// program's loop and returns, so the program's end closes every open box.
bool WebWindowSystem::box_loop_ends(int number) const {
    return quit_pending_ ||
           std::find(answered_boxes_.begin(), answered_boxes_.end(), number) != answered_boxes_.end();
}

void WebWindowSystem::close_box(int number) {
    page_close_box(number);
    answered_boxes_.erase(std::remove(answered_boxes_.begin(), answered_boxes_.end(), number), answered_boxes_.end());
    // Closing it gives the dialog the activation back, and the focus.
    if (dialog_ && !active_) activate(true);
    if (WebControl* last = control_at(page_focus_lost())) {
        // The user had pressed this box after the dialog: the focus goes
        // back to the control that had it last.
        if (can_take_focus(last)) set_focus(last);
    }
}

void WebWindowSystem::message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    const int number = open_box(text, caption, icon, mode);
    // The box's own loop: the dialog's events go on being handled, and the
    // caller goes on once the loop ends.
    while (!box_loop_ends(number)) {
        PageEvent event;
        if (take_event(event)) dispatch(event);
        else wait_for_event();
    }
    close_box(number);
}

void WebWindowSystem::exit_process(int code) {
    page_ended(code);
    emscripten_force_exit(code);
    std::abort();  // not reached
}

// The dialog manager

void WebWindowSystem::notify(WebControl* control, Notification code) {
    if (!control || !dialog_ || !dialog_->record) return;
    bool ours = false;
    for (auto& candidate : dialog_->controls) ours = ours || candidate.get() == control;
    if (ours) dialog_window_command(*dialog_->record, static_cast<std::uint16_t>(control->id), code);
}

bool WebWindowSystem::can_take_focus(const WebControl* control) {
    return control->class_name != "static" && button_type(control) != BUTTON_GROUP_BOX &&
           page_is_enabled(control->index) && !page_show_state_is("hidden");
}

void WebWindowSystem::set_focus(WebControl* control) {
    keyboard_default_ = nullptr;
    reporting([&] { page_focus(control ? control->index : -1); });
}

void WebWindowSystem::activate(bool active) {
    if (!dialog_ || active == active_) return;
    active_ = active;
    if (active) {
        if (dialog_->record) dialog_window_activate(*dialog_->record, true);
        WebControl* restore = saved_focus_;
        saved_focus_ = nullptr;
        if (restore && dialog_) set_focus(restore);
    } else {
        saved_focus_ = control_at(page_focused());
        set_focus(nullptr);
        if (dialog_ && dialog_->record) dialog_window_activate(*dialog_->record, false);
    }
}

// The dialog-manager group that holds control `at`.
std::vector<int> WebWindowSystem::group_around(int at) const {
    const auto& controls = dialog_->controls;
    return dialog_group(static_cast<int>(controls.size()), at,
                        [&](int i) { return (controls[static_cast<std::size_t>(i)]->style & STYLE_GROUP) != 0; });
}

void WebWindowSystem::check_in_group(WebControl* radio) {
    set_checked(radio, true);
    for (int i : group_around(radio->index)) {
        WebControl* member = dialog_->controls[static_cast<std::size_t>(i)].get();
        if (member != radio && is_auto_radio(member)) set_checked(member, false);
    }
}

void WebWindowSystem::move_in_group(bool backward) {
    WebControl* focused = control_at(page_focused());
    if (!focused || is_edit(focused)) return;  // an edit keeps the arrows for its caret
    const std::vector<int> group = group_around(focused->index);
    const int count = static_cast<int>(group.size());
    const int place = static_cast<int>(std::find(group.begin(), group.end(), focused->index) - group.begin());
    for (int step = 1; step < count; ++step) {
        WebControl* candidate = control_at(group[static_cast<std::size_t>((place + (backward ? -step : step) + count) % count)]);
        if (!page_is_enabled(candidate->index)) continue;
        if (is_auto_radio(candidate)) {
            // A radio button reached by an arrow is focused and, unless it
            // already is, checked as if clicked.
            set_focus(candidate);
            if (!page_is_checked(candidate->index)) {
                check_in_group(candidate);
                notify(candidate, Notification::clicked);
            }
        } else {
            if (is_edit(candidate)) page_set_selection(candidate->index, 0, page_text_length(candidate->index));
            set_focus(candidate);
            if (is_push_button(candidate)) keyboard_default_ = candidate;
        }
        return;
    }
}

void WebWindowSystem::move_focus(bool backward) {
    const auto& controls = dialog_->controls;
    const int count = static_cast<int>(controls.size());
    const int at = page_focused();
    for (int step = 1; step <= count; ++step) {
        const int next = ((at < 0 ? (backward ? 0 : -1) : at) + (backward ? -step : step) + 2 * count) % count;
        WebControl* candidate = controls[static_cast<std::size_t>(next)].get();
        if ((candidate->style & STYLE_TABSTOP) && can_take_focus(candidate)) {
            // Tabbing into an edit selects its whole text before it gains the focus.
            if (is_edit(candidate)) page_set_selection(candidate->index, 0, page_text_length(candidate->index));
            set_focus(candidate);
            if (is_push_button(candidate)) keyboard_default_ = candidate;
            return;
        }
    }
}

void WebWindowSystem::click_cancel() {
    if (WebControl* cancel = find(CANCEL_ID)) notify(cancel, Notification::clicked);
}

void WebWindowSystem::dialog_key(int key, bool shift, bool alt) {
    constexpr int TAB = 0x09, RETURN = 0x0D, ESCAPE = 0x1B, LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28, F4 = 0x73;
    if (alt) {
        // Alt+F4 is Close from the window menu.
        if (key == F4 && close_item_enabled_) click_cancel();
        return;
    }
    switch (key) {
        case TAB: move_focus(shift); return;
        case LEFT:
        case UP: move_in_group(true); return;
        case RIGHT:
        case DOWN: move_in_group(false); return;
        case ESCAPE: click_cancel(); return;
        case RETURN: {
            // Enter clicks the focused push button when Tab brought the focus
            // there, else the template's default button.
            WebControl* focused = control_at(page_focused());
            WebControl* target = is_push_button(focused) && focused == keyboard_default_ ? focused : nullptr;
            if (!target)
                for (auto& control : dialog_->controls)
                    if (button_type(control.get()) == BUTTON_DEFAULT_PUSH) target = control.get();
            if (target && page_is_enabled(target->index)) notify(target, Notification::clicked);
            return;
        }
        default: return;
    }
}

}  // namespace bitmora
