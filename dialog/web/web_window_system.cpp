#include "dialog/web/web_window_system.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "dialog/ansi_text.h"

// The page's half (dialog/web/web_page.js) is BitmoraPage. Texts cross in
// UTF-8 with their length in bytes: the program's ANSI text as the
// characters the Windows program shows for it, and what the user gives the
// page as the program's ANSI (dialog/ansi_text.h).

// The events the page queues, in one list: their names go to the page at
// start, and the page queues each by its number here.
#define BITMORA_PAGE_EVENTS(EVENT) \
    EVENT(key_down)                \
    EVENT(clicked)                 \
    EVENT(double_clicked)          \
    EVENT(window_pressed)          \
    EVENT(user_edit)               \
    EVENT(edit_changed)            \
    EVENT(focus_moved)             \
    EVENT(close_requested)         \
    EVENT(idle_elapsed)            \
    EVENT(box_answered)

// clang-format off
EM_JS(void, page_start, (const char* events, const char* keys), {
    BitmoraPage.start(UTF8ToString(events).split(' '), UTF8ToString(keys).split(' '));
});
EM_JS(void, page_base_units, (const char* font, int font_length, int point_size, int* out), {
    var units = BitmoraPage.baseUnits(UTF8ToString(font, font_length), point_size);
    HEAP32[out >> 2] = units.x;
    HEAP32[(out >> 2) + 1] = units.y;
});
EM_JS(void, page_create_dialog, (const char* caption, int caption_length, int x, int y, int width, int height,
                                 const char* font, int font_length, int point_size), {
    BitmoraPage.createDialog(UTF8ToString(caption, caption_length), {left: x, top: y, width: width, height: height},
                             UTF8ToString(font, font_length), point_size);
});
EM_JS(void, page_add_control, (int index, int id, const char* type, const char* text, int text_length,
                               int x, int y, int width, int height, int radio_group, int read_only, int digits_only,
                               int centred, int client_edge, int default_button, int flat, int enabled, int visible), {
    BitmoraPage.addControl(index, id, UTF8ToString(type), UTF8ToString(text, text_length),
                           {left: x, top: y, width: width, height: height}, radio_group,
                           {readOnly: !!read_only, digitsOnly: !!digits_only, centred: !!centred, clientEdge: !!client_edge,
                            defaultButton: !!default_button, flat: !!flat, enabled: !!enabled, visible: !!visible});
});
EM_JS(void, page_name_control, (int id, const char* language, const char* name), {
    BitmoraPage.nameControl(id, UTF8ToString(language), UTF8ToString(name));
});
EM_JS(void, page_set_language, (const char* language), { BitmoraPage.setLanguage(UTF8ToString(language)); });
EM_JS(void, page_start_idle_timer, (int milliseconds), { BitmoraPage.startIdleTimer(milliseconds); });
EM_JS(void, page_announce, (const char* text), { BitmoraPage.announce(UTF8ToString(text)); });
EM_JS(void, page_destroy_dialog, (), { BitmoraPage.destroyDialog(); });
EM_JS(void, page_attach_dialog, (), { BitmoraPage.attachDialog(); });
EM_JS(void, page_enable_close, (int enabled), { BitmoraPage.enableClose(!!enabled); });
EM_JS(void, page_show, (const char* state), { BitmoraPage.show(UTF8ToString(state)); });
EM_JS(int, page_show_state_is, (const char* state), { return BitmoraPage.showStateIs(UTF8ToString(state)) ? 1 : 0; });
EM_JS(void, page_set_icon, (int index, const char* url), { BitmoraPage.setIcon(index, UTF8ToString(url)); });
EM_JS(int, page_text_bytes, (int index), { return lengthBytesUTF8(BitmoraPage.getText(index)); });
EM_JS(void, page_copy_text, (int index, char* buffer, int size), {
    stringToUTF8(BitmoraPage.getText(index), buffer, size);
});
EM_JS(void, page_set_text, (int index, const char* text, int length), {
    BitmoraPage.setText(index, UTF8ToString(text, length));
});
EM_JS(void, page_enable, (int index, int enabled), { BitmoraPage.enable(index, !!enabled); });
EM_JS(void, page_set_checked, (int index, int checked), { BitmoraPage.setChecked(index, !!checked); });
EM_JS(void, page_selection, (int index, int* out), {
    var selection = BitmoraPage.selection(index);
    HEAP32[out >> 2] = selection[0];
    HEAP32[(out >> 2) + 1] = selection[1];
});
EM_JS(void, page_set_selection, (int index, int anchor, int caret), {
    BitmoraPage.setSelection(index, anchor, caret);
});
EM_JS(void, page_replace_text, (int index, int start, int end, const char* text, int length), {
    BitmoraPage.replaceText(index, start, end, UTF8ToString(text, length));
});
EM_JS(void, page_focus, (int index), { BitmoraPage.focus(index); });
EM_JS(void, page_show_default, (int index, int shown), { BitmoraPage.showDefault(index, !!shown); });
EM_JS(void, page_copy_to_clipboard, (const char* text, int length), {
    BitmoraPage.copyToClipboard(UTF8ToString(text, length));
});
EM_JS(int, page_take_event, (int* out), {
    var event = BitmoraPage.takeEvent();
    if (!event) return -1;
    for (var i = 0; i < 5; ++i) HEAP32[(out >> 2) + i] = event[i] | 0;
    return lengthBytesUTF8(BitmoraPage.takenText);
});
EM_JS(void, page_taken_text, (char* buffer, int size), { stringToUTF8(BitmoraPage.takenText, buffer, size); });
EM_ASYNC_JS(void, page_wait_event, (), {
    await new Promise(function (resolve) { BitmoraPage.waitEvent(resolve); });
});
EM_JS(int, page_open_box, (const char* text, int text_length, const char* caption, int caption_length,
                           const char* icon, const char* mode), {
    return BitmoraPage.openBox(UTF8ToString(text, text_length), UTF8ToString(caption, caption_length),
                               UTF8ToString(icon), UTF8ToString(mode));
});
EM_JS(void, page_close_box, (int number), { BitmoraPage.closeBox(number); });
EM_JS(void, page_ended, (int code), { BitmoraPage.ended(code); });
// clang-format on

namespace bitmora {

namespace {

#define BITMORA_EVENT_KIND(name) name,
enum class PageEventKind { BITMORA_PAGE_EVENTS(BITMORA_EVENT_KIND) };
#undef BITMORA_EVENT_KIND
#define BITMORA_EVENT_NAME(name) #name " "
constexpr char PAGE_EVENT_NAMES[] = BITMORA_PAGE_EVENTS(BITMORA_EVENT_NAME);
#undef BITMORA_EVENT_NAME

// The keys the dialog manager may take, by the browser's names for them;
// the page sends a key as its place in this table.
struct PageKey {
    Key key;
    const char* name;
};
// A letter comes as itself, small or, with Shift, capital; the space bar
// as "Space" (the browser names it " ").
constexpr PageKey PAGE_KEYS[] = {
    {Key::tab, "Tab"},          {Key::left, "ArrowLeft"}, {Key::right, "ArrowRight"}, {Key::up, "ArrowUp"},
    {Key::down, "ArrowDown"},   {Key::enter, "Enter"},    {Key::escape, "Escape"},    {Key::f4, "F4"},
    {Key::back, "Backspace"},   {Key::delete_key, "Delete"}, {Key::home, "Home"},      {Key::end, "End"},
    {Key::insert, "Insert"},    {Key::space, "Space"},        {Key::letter_c, "c"},       {Key::letter_c, "C"},
    {Key::letter_v, "v"},       {Key::letter_v, "V"},     {Key::letter_x, "x"},       {Key::letter_x, "X"},
    {Key::letter_z, "z"},       {Key::letter_z, "Z"}};

Key page_key(int at) {
    return at >= 0 && at < static_cast<int>(std::size(PAGE_KEYS)) ? PAGE_KEYS[at].key : Key::other;
}

// One event the page queued: its kind, the control's index (the key's
// place, the box's number), three numbers more (a key's Shift, Ctrl and
// Alt; whether an edit's text was typed) and a text in UTF-8.
struct PageEvent {
    PageEventKind kind = PageEventKind::window_pressed;
    int target = 0;
    int extra[3] = {};
    std::string text;
};

bool take_event(PageEvent& event) {
    int fields[5] = {};
    const int text_bytes = page_take_event(fields);
    if (text_bytes < 0) return false;
    event.kind = static_cast<PageEventKind>(fields[0]);
    event.target = fields[1];
    std::copy(fields + 2, fields + 5, event.extra);
    event.text.assign(static_cast<std::size_t>(text_bytes) + 1, '\0');
    page_taken_text(event.text.data(), text_bytes + 1);
    event.text.pop_back();
    return true;
}

// An element of the page, as the dialog manager holds it: the control's
// index (the window's is -1), which a later dialog's element of the same
// place shares; the manager names no element of a window it has destroyed.
struct PageElement {
    int index = -1;
};
std::vector<std::unique_ptr<PageElement>> elements;  // by index + 1, made once
int index_of(void* native) { return static_cast<PageElement*>(native)->index; }
void* element_at(int index) {
    while (static_cast<int>(elements.size()) <= index + 1)
        elements.push_back(std::make_unique<PageElement>(PageElement{static_cast<int>(elements.size()) - 1}));
    return elements[static_cast<std::size_t>(index + 1)].get();
}

WebToolkit* current_page = nullptr;  // the page's one toolkit, for its key question

const char* show_state_name(ShowState state) {
    switch (state) {
        case ShowState::hidden: return "hidden";
        case ShowState::minimized:
        case ShowState::minimized_no_activate: return "minimized";
        case ShowState::maximized: return "maximized";
        default: return "normal";
    }
}

const char* type_name(ControlType type) {
    switch (type) {
        case ControlType::edit: return "edit";
        case ControlType::push_button: return "push_button";
        case ControlType::radio_button: return "radio_button";
        case ControlType::image_radio_button: return "image_radio_button";
        case ControlType::group_box: return "group_box";
        case ControlType::sunken_static: return "sunken_static";
        case ControlType::static_text: break;
    }
    return "static_text";
}

const char* icon_name(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::warning: return "warning";
        case BoxIcon::error: return "error";
        default: return "none";
    }
}

int byte_count(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

}  // namespace bitmora

// Asked by the page's keydown listener, before the browser acts on the key.
extern "C" EMSCRIPTEN_KEEPALIVE int bitmora_page_takes_key(int key, int shift, int control, int alt) {
    return bitmora::current_page && bitmora::current_page->takes_key(key, shift, control, alt) ? 1 : 0;
}

namespace bitmora {

WebToolkit::WebToolkit() {
    current_page = this;
    std::string keys;
    for (const PageKey& key : PAGE_KEYS) keys += std::string(key.name) + " ";
    keys.pop_back();
    std::string events = PAGE_EVENT_NAMES;
    events.pop_back();
    page_start(events.c_str(), keys.c_str());
}

WebToolkit::~WebToolkit() {
    if (current_page == this) current_page = nullptr;
}

void WebToolkit::add_icon(int id, std::string file) { icon_urls_[id] = "icons/" + file; }
void WebToolkit::name_control(int id, std::string language, std::string name) {
    page_name_control(id, language.c_str(), name.c_str());
}
void WebToolkit::show_ended(int code) { page_ended(code); }
bool WebToolkit::minimized() { return window_ && page_show_state_is("minimized"); }

bool WebToolkit::takes_key(int key, bool shift, bool control, bool alt) {
    return window_ && manager().takes_key(window_, page_key(key), {shift, control, alt});
}

// Resources

IconHandle WebToolkit::load_icon(int id, int, int) {
    if (!icon_urls_.count(id)) return nullptr;
    icons_.push_back(std::make_unique<int>(id));
    return icons_.back().get();
}

BaseUnits WebToolkit::base_units(const std::string& font, int point_size) {
    const std::string shown = utf8_from_ansi(font);
    int units[2] = {};
    page_base_units(shown.data(), byte_count(shown), point_size, units);
    return {units[0], units[1]};
}

// Windows

void* WebToolkit::create_window(const WindowPlan& plan, std::vector<void*>& controls) {
    window_ = plan.window;
    const std::string caption = utf8_from_ansi(plan.caption), font = utf8_from_ansi(plan.font);
    page_create_dialog(caption.data(), byte_count(caption), plan.client.x, plan.client.y, plan.client.width,
                       plan.client.height, font.data(), byte_count(font), plan.point_size);
    for (std::size_t i = 0; i < plan.controls.size(); ++i) {
        const ControlPlan& made = plan.controls[i];
        const ControlFlags& f = made.flags;
        const std::string text = utf8_from_ansi(made.text);
        const PixelRect& r = made.rect;
        page_add_control(static_cast<int>(i), made.id, type_name(made.type), text.data(), byte_count(text), r.x, r.y,
                         r.width, r.height, made.radio_group, f.read_only, f.digits_only, f.centred, f.client_edge,
                         f.default_button, f.flat, f.enabled, f.visible);
        controls.push_back(element_at(static_cast<int>(i)));
    }
    return element_at(-1);
}

void WebToolkit::destroy_window(void*) {
    page_destroy_dialog();
    window_ = nullptr;
}

void WebToolkit::show_window(void*, ShowState state) {
    // The dialog joins the page once its controls hold their first values:
    // writing them into a detached tree costs no layout.
    page_attach_dialog();
    page_show(show_state_name(state));
}

void WebToolkit::set_caption(void*, const std::string& text) {
    const std::string shown = utf8_from_ansi(text);
    page_set_text(-1, shown.data(), byte_count(shown));
}

void WebToolkit::set_caption_icon(void*, IconHandle icon) {
    page_set_icon(-1, icon ? icon_urls_[*static_cast<int*>(icon)].c_str() : "");
}

void WebToolkit::enable_close_item(void*, bool enabled) { page_enable_close(enabled); }

void WebToolkit::set_text(void* control, const std::string& text) {
    const std::string shown = utf8_from_ansi(text);
    page_set_text(index_of(control), shown.data(), byte_count(shown));
}

std::string WebToolkit::edit_text(void* control) {
    const int index = index_of(control);
    std::string shown(static_cast<std::size_t>(page_text_bytes(index)) + 1, '\0');
    page_copy_text(index, shown.data(), byte_count(shown));
    shown.pop_back();
    return ansi_from_utf8(shown);
}

void WebToolkit::set_enabled(void* control, bool enabled) { page_enable(index_of(control), enabled); }
void WebToolkit::set_checked(void* control, bool checked) { page_set_checked(index_of(control), checked); }

void WebToolkit::set_image(void* control, IconHandle icon) {
    page_set_icon(index_of(control), icon ? icon_urls_[*static_cast<int*>(icon)].c_str() : "");
}

Selection WebToolkit::selection(void* control) {
    int at[2] = {};
    page_selection(index_of(control), at);
    return {at[0], at[1]};
}

void WebToolkit::set_selection(void* control, Selection selection) {
    page_set_selection(index_of(control), selection.anchor, selection.caret);
}

void WebToolkit::replace_text(void* control, int start, int end, const std::string& text) {
    const std::string shown = utf8_from_ansi(text);
    page_replace_text(index_of(control), start, end, shown.data(), byte_count(shown));
}

void WebToolkit::give_focus(void*, void* control) { page_focus(control ? index_of(control) : -1); }

void WebToolkit::show_default_look(void* control, bool shown) { page_show_default(index_of(control), shown); }

void WebToolkit::set_clipboard_text(const std::string& text) {
    const std::string shown = utf8_from_ansi(text);
    page_copy_to_clipboard(shown.data(), byte_count(shown));
}

// What a screen reader hears beyond the controls: the page's status region
// (web_page.js) in the dialog's language.
void WebToolkit::set_language(void*, const std::string& tag) { page_set_language(tag.c_str()); }
void WebToolkit::start_idle_timer(void*, int milliseconds) { page_start_idle_timer(milliseconds); }
void WebToolkit::announce(void*, void*, const std::string& text) { page_announce(text.c_str()); }

// Events

bool WebToolkit::dispatch_next() {
    PageEvent event;
    if (!take_event(event)) return false;
    ManagedWindow* window = window_;
    if (event.kind == PageEventKind::box_answered) {
        answered_boxes_.push_back(event.target);
        return true;
    }
    if (!window) return true;
    const int count = static_cast<int>(window->controls.size());
    ManagedControl* control =
        event.target >= 0 && event.target < count ? window->controls[static_cast<std::size_t>(event.target)].get()
                                                  : nullptr;
    switch (event.kind) {
        case PageEventKind::key_down:
            manager().key_down(window, page_key(event.target), {event.extra[0] != 0, event.extra[1] != 0,
                                                                event.extra[2] != 0});
            break;
        case PageEventKind::clicked:
            if (control) manager().clicked(control);
            break;
        case PageEventKind::double_clicked:
            if (control) manager().double_clicked(control);
            break;
        case PageEventKind::window_pressed: manager().window_pressed(window); break;
        case PageEventKind::user_edit:
            if (control) manager().user_edit(control, ansi_from_utf8(event.text), event.extra[0] != 0);
            break;
        case PageEventKind::edit_changed:
            if (control) manager().edit_changed(control);
            break;
        case PageEventKind::focus_moved: manager().focus_moved(window, control); break;
        case PageEventKind::close_requested: manager().close_requested(window); break;
        case PageEventKind::idle_elapsed: manager().idle_elapsed(window); break;
        case PageEventKind::box_answered: break;
    }
    return true;
}

void WebToolkit::dispatch_queued() {
    while (dispatch_next()) {
    }
}

void WebToolkit::wait_for_event() { page_wait_event(); }

int WebToolkit::run_message_loop() {
    for (;;) {
        if (dispatch_next()) continue;
        if (quit_pending_) {
            quit_pending_ = false;
            return quit_code_;
        }
        wait_for_event();
    }
}

void WebToolkit::post_quit(int code) {
    quit_pending_ = true;
    quit_code_ = code;
}

// Message boxes

int WebToolkit::open_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    const std::string shown_text = utf8_from_ansi(text), shown_caption = utf8_from_ansi(caption);
    return page_open_box(shown_text.data(), byte_count(shown_text), shown_caption.data(), byte_count(shown_caption),
                         icon_name(icon), mode == BoxMode::task_modal ? "task_modal" : "plain");
}

bool WebToolkit::box_loop_ends(int number) const {
    return quit_pending_ ||
           std::find(answered_boxes_.begin(), answered_boxes_.end(), number) != answered_boxes_.end();
}

void WebToolkit::close_box(int number) {
    page_close_box(number);
    answered_boxes_.erase(std::remove(answered_boxes_.begin(), answered_boxes_.end(), number), answered_boxes_.end());
}

// The box's own loop, as MessageBoxA's: the dialog's events go on being
// handled; it ends when the box is answered, or on the program's quit,
// which it leaves for the program's loop, so the program's end closes
// every open box.
void WebToolkit::run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    const int number = open_box(text, caption, icon, mode);
    while (!box_loop_ends(number))
        if (!dispatch_next()) wait_for_event();
    close_box(number);
}

void WebToolkit::exit_process(int code) {
    page_ended(code);
    emscripten_force_exit(code);
    std::abort();  // not reached
}

}  // namespace bitmora
