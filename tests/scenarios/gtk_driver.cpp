// The driver over the GTK side: the program's own GtkWindowSystem, with
// three calls watched (the template lookup, the quit post, the message box)
// and the user's actions given as GTK receives them: key events through the
// program's event dispatch, a button clicked as a mouse click does, the
// clipboard pasted through the entry's own paste signal. The dialog lives on
// the test's thread, so every action is synchronous, followed by whatever it
// left pending being handled as the program's loop would.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "dialog/gtk/gtk_window_system.h"
#include "resources/resource_ids.h"
#include "app/side_description.h"
#include "tests/scenarios/driver.h"
#include "tests/scenarios/watched_side.h"

namespace bitmora::testing {

namespace {

constexpr guint BOX_POLL_MS = 10;      // how soon a box is looked for once its loop runs
constexpr guint LOOP_LIMIT_MS = 5000;  // a run_loop that has not ended by then is broken
constexpr int STUCK_LOOP_CODE = 99;    // the code such a loop ends with; the program never uses it
constexpr int PUMP_LIMIT = 10000;      // a loop that never runs dry is a defect, not a state

void start_gtk() {
    static const bool started = [] {
        if (!gtk_init_check(nullptr, nullptr)) {
            std::fprintf(stderr, "gtk driver: no X display (DISPLAY=%s)\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            std::exit(2);
        }
        return true;
    }();
    (void)started;
}

// The keys of the table, as GTK names them.
guint keyval_of(int key, bool shift) {
    switch (key) {
        case KEY_BACK: return GDK_KEY_BackSpace;
        case KEY_TAB: return shift ? GDK_KEY_ISO_Left_Tab : GDK_KEY_Tab;
        case KEY_RETURN: return GDK_KEY_Return;
        case KEY_ESCAPE: return GDK_KEY_Escape;
        case KEY_LEFT: return GDK_KEY_Left;
        case KEY_UP: return GDK_KEY_Up;
        case KEY_RIGHT: return GDK_KEY_Right;
        case KEY_DOWN: return GDK_KEY_Down;
        case KEY_DELETE: return GDK_KEY_Delete;
        case KEY_F4: return GDK_KEY_F4;
        default: return GDK_KEY_VoidSymbol;
    }
}

class GtkDriver;

// The program's seam, unchanged except where a test needs to see or steer it.
class GtkTestSystem : public WatchedSide<GtkWindowSystem> {
public:
    explicit GtkTestSystem(GtkDriver& driver) : driver_(driver) { describe_side(*this); }

    void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;

private:
    GtkDriver& driver_;
};

class GtkDriver : public Driver {
public:
    GtkDriver() : system_(*this) { start_gtk(); }

    bool start(ShowState show_state) override {
        install_window_system(&system_);
        bool started = start_bitmora(show_state);
        settle();
        return started;
    }

    void finish() override {
        if (main_dialog.window) close_dialog(main_dialog, IDC_CANCEL, 0);
        unload_dialog(main_dialog);
        settle();
        // The quit that the closing posted must not reach the next test.
        if (system_.quit_posted()) system_.run_message_loop();
        install_window_system(nullptr);
    }

    int run_program(ShowState show_state) override { return run_program_on(system_, show_state); }

    void lose_template() override { system_.template_available = false; }

    void click(int id) override {
        // A click anywhere on the dialog activates it first, as a press does.
        if (control_of(id)) GtkWindowSystem::activate_by_click(main_dialog.window);
        WindowHandle control = usable_control(id);
        if (!control) return;
        GtkWidget* widget = GtkWindowSystem::widget(control);
        if (GTK_IS_ENTRY(widget)) {
            click_into(control, -1);
        } else if (GTK_IS_BUTTON(widget)) {
            // The button takes the focus, a radio button turns itself on
            // (and the rest of its group off), and it reports the click.
            gtk_widget_grab_focus(widget);
            gtk_button_clicked(GTK_BUTTON(widget));
        }
        // (A frame or a label lets a mouse click through to the dialog: nothing happens.)
        settle();
    }

    void click_at(int id, int caret) override {
        if (control_of(id)) GtkWindowSystem::activate_by_click(main_dialog.window);
        WindowHandle control = usable_control(id);
        if (!control || !GTK_IS_ENTRY(GtkWindowSystem::widget(control))) return;
        click_into(control, caret);
        settle();
    }

    void select(int id, int start, int end) override {
        WindowHandle control = control_of(id);
        if (!control || !GTK_IS_ENTRY(GtkWindowSystem::widget(control))) return;
        gtk_editable_select_region(GTK_EDITABLE(GtkWindowSystem::widget(control)), start, end);
        settle();
    }

    void type(const std::string& characters) override {
        for (char c : characters) {
            // A character reaches an edit; buttons take their keys from press().
            GtkWidget* focus = focused_widget();
            if (!focus || !GTK_IS_ENTRY(focus)) return;
            guint keyval = c == '\b' ? GDK_KEY_BackSpace : gdk_unicode_to_keyval(static_cast<unsigned char>(c));
            // Each key is handled fully, box included, before the next one comes.
            send_key(keyval, 0);
            settle();
        }
    }

    void paste(const std::string& text) override {
        GtkWidget* focus = focused_widget();
        if (!focus || !GTK_IS_ENTRY(focus)) return;
        GtkClipboard* clipboard = gtk_widget_get_clipboard(focus, GDK_SELECTION_CLIPBOARD);
        gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
        g_signal_emit_by_name(focus, "paste-clipboard");
        settle();
    }

    void write_text(int id, const std::string& text) override {
        if (WindowHandle control = control_of(id)) system_.set_window_text(control, text);
        settle();
    }

    void press(int key, bool shift) override {
        // While a box has the activation the key is the box's, not the dialog's.
        if (GtkWindowSystem::is_active(main_dialog.window)) send_key(keyval_of(key, shift), shift ? GDK_SHIFT_MASK : 0);
        settle();
    }

    void post_key(int key) override { put_key(keyval_of(key, false), 0); }

    void alt_f4() override { put_key(GDK_KEY_F4, GDK_MOD1_MASK); }

    void close_box() override {
        GdkWindow* window = dialog_gdk_window();
        if (!window) return;
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        event->any.window = GDK_WINDOW(g_object_ref(window));
        event->any.send_event = TRUE;
        gdk_event_put(event);
        gdk_event_free(event);
    }

    int run_loop() override {
        guint limit = g_timeout_add(LOOP_LIMIT_MS, end_stuck_loop, this);
        stuck_timer_ = limit;
        int code = run_message_loop();
        if (stuck_timer_) g_source_remove(stuck_timer_);
        stuck_timer_ = 0;
        return code;
    }

    std::string text(int id) override {
        WindowHandle window = id == 0 ? (window_exists() ? main_dialog.window : nullptr) : control_of(id);
        if (!window) return "<no window>";
        return system_.window_text(window);
    }
    bool enabled(int id) override {
        WindowHandle control = control_of(id);
        return control && system_.is_enabled(control);
    }
    bool checked(int id) override {
        WindowHandle control = control_of(id);
        return control && system_.is_checked(control);
    }
    bool tab_stop(int id) override {
        WindowHandle control = control_of(id);
        return control && GtkWindowSystem::has_tab_stop(control);
    }
    bool has_image(int id) override {
        WindowHandle control = control_of(id);
        return control && GtkWindowSystem::has_image(control);
    }
    int focused() override {
        if (!window_exists()) return 0;
        WindowHandle focus = GtkWindowSystem::focused_control(main_dialog.window);
        return focus ? GtkWindowSystem::control_id(focus) : 0;
    }
    bool window_exists() override { return main_dialog.window && GtkWindowSystem::toplevel(main_dialog.window); }
    bool minimized() override { return window_exists() && GtkWindowSystem::is_minimized(main_dialog.window); }
    int quit_posts() override { return system_.quit_posts; }
    // The template font's base units on this side (6 x 13 at the default text size).
    ScreenPoint pixels_of(int x, int y) override { return {x * 6 / 4, y * 13 / 8}; }
    ScreenPoint client_origin() override {
        GdkWindow* window = dialog_gdk_window();
        ScreenPoint at;
        if (window) gdk_window_get_origin(window, &at.x, &at.y);
        return at;
    }

    // The seam's message box: the real one, its own loop included, with the
    // test's steps run inside that loop once the box is on screen.
    void show_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
        OpenBox box;
        box.driver = this;
        box.icon = icon;
        box.mode = mode;
        box.argument_text = std::string(text);
        open_boxes_.push_back(&box);
        box.timer = g_timeout_add(BOX_POLL_MS, box_timer, &box);
        system_.GtkWindowSystem::message_box(text, caption, icon, mode);
        if (!box.seen) {
            g_source_remove(box.timer);
            std::fprintf(stderr, "gtk driver: the box \"%s\" closed before it was seen\n", box.argument_text.c_str());
        }
        open_boxes_.pop_back();
    }

private:
    struct OpenBox {
        GtkDriver* driver = nullptr;
        guint timer = 0;
        GtkWidget* window = nullptr;
        bool seen = false;
        int polls = 0;
        BoxIcon icon = BoxIcon::none;
        BoxMode mode = BoxMode::plain;
        std::string argument_text;
    };

    WindowHandle control_of(int id) {
        return window_exists() ? system_.control(main_dialog.window, id) : nullptr;
    }

    WindowHandle usable_control(int id) {
        WindowHandle control = control_of(id);
        if (!control || !system_.is_enabled(control)) return nullptr;
        return gtk_widget_get_visible(GtkWindowSystem::widget(control)) ? control : nullptr;
    }

    GtkWidget* focused_widget() {
        if (!window_exists()) return nullptr;
        WindowHandle focus = GtkWindowSystem::focused_control(main_dialog.window);
        return focus ? GtkWindowSystem::widget(focus) : nullptr;
    }

    GdkWindow* dialog_gdk_window() {
        if (!window_exists()) return nullptr;
        return gtk_widget_get_window(GtkWindowSystem::toplevel(main_dialog.window));
    }

    // A mouse click into an edit: the edit takes the focus, then the caret
    // lands where the click was (-1: after the last character).
    void click_into(WindowHandle edit, int caret) {
        GtkWidget* entry = GtkWindowSystem::widget(edit);
        gtk_widget_grab_focus(entry);
        if (GtkWindowSystem::focused_control(main_dialog.window) != edit) return;
        int at = caret < 0 ? gtk_entry_get_text_length(GTK_ENTRY(entry)) : caret;
        gtk_editable_select_region(GTK_EDITABLE(entry), at, at);
    }

    // A key event as the keyboard gives it to the dialog's window.
    GdkEvent* key_event(GdkEventType type, guint keyval, guint state) {
        GdkWindow* window = dialog_gdk_window();
        if (!window) return nullptr;
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        GdkDisplay* display = gdk_window_get_display(window);
        if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
            event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            event->key.group = static_cast<guint8>(keys[0].group);
        }
        g_free(keys);
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        return event;
    }

    // A key through the program's dispatch, at once.
    void send_key(guint keyval, guint state) {
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* event = key_event(type, keyval, type == GDK_KEY_RELEASE ? state : state);
            if (!event) return;
            system_.dispatch(event);
            gdk_event_free(event);
        }
    }

    // A key queued for the program's own loop.
    void put_key(guint keyval, guint state) {
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* event = key_event(type, keyval, state);
            if (!event) return;
            gdk_event_put(event);
            gdk_event_free(event);
        }
    }

    // After an action: what it left pending is handled before the test
    // looks, as the program's loop would handle it before the user's next
    // action. A quit stays posted for run_loop.
    void settle() {
        for (int i = 0; i < PUMP_LIMIT && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }

    static gboolean end_stuck_loop(gpointer data) {
        auto* driver = static_cast<GtkDriver*>(data);
        driver->stuck_timer_ = 0;
        std::fprintf(stderr, "gtk driver: the message loop did not end within %u ms\n", LOOP_LIMIT_MS);
        driver->system_.GtkWindowSystem::post_quit(STUCK_LOOP_CODE);
        return G_SOURCE_REMOVE;
    }

    // Runs inside the box's own loop: once the box window is shown, the test
    // acts, then the box is answered with OK.
    static gboolean box_timer(gpointer data) {
        auto* box = static_cast<OpenBox*>(data);
        return box->driver->on_box_timer(*box);
    }

    gboolean on_box_timer(OpenBox& box) {
        box.window = find_box_window();
        if (!box.window) {
            if (++box.polls % 100 == 0)
                std::fprintf(stderr, "gtk driver: no window yet for the box \"%s\"\n", box.argument_text.c_str());
            return G_SOURCE_CONTINUE;
        }
        box.timer = 0;
        box.seen = true;

        BoxSeen seen;
        seen.text = shown_text(box.window);
        const gchar* title = gtk_window_get_title(GTK_WINDOW(box.window));
        seen.caption = title ? title : "";
        seen.icon = box.icon;
        seen.mode = box.mode;
        seen.has_owner = gtk_window_get_transient_for(GTK_WINDOW(box.window)) != nullptr;
        g_object_ref(box.window);
        if (on_box) on_box(seen);

        // OK, as the user clicks it.
        if (gtk_widget_get_visible(box.window))
            if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(box.window), GTK_RESPONSE_OK))
                gtk_button_clicked(GTK_BUTTON(ok));
        g_object_unref(box.window);
        return G_SOURCE_REMOVE;
    }

    // The text that the box shows: its message area's first label.
    static std::string shown_text(GtkWidget* box) {
        GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
        GList* children = gtk_container_get_children(GTK_CONTAINER(area));
        std::string text = "<the box has no text label>";
        for (GList* child = children; child; child = child->next)
            if (GTK_IS_LABEL(child->data) && gtk_widget_get_visible(GTK_WIDGET(child->data))) {
                text = gtk_label_get_text(GTK_LABEL(child->data));
                break;
            }
        g_list_free(children);
        return text;
    }

    // The newest box: a shown message dialog that is not a box already being answered.
    GtkWidget* find_box_window() {
        GList* toplevels = gtk_window_list_toplevels();
        GtkWidget* found = nullptr;
        for (GList* item = toplevels; item; item = item->next) {
            GtkWidget* window = GTK_WIDGET(item->data);
            if (!GTK_IS_MESSAGE_DIALOG(window) || !gtk_widget_get_visible(window)) continue;
            bool answered = false;
            for (OpenBox* open : open_boxes_)
                if (open->window == window) answered = true;
            if (!answered) found = window;
        }
        g_list_free(toplevels);
        return found;
    }

    GtkTestSystem system_;
    std::vector<OpenBox*> open_boxes_;
    guint stuck_timer_ = 0;
};

void GtkTestSystem::message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    driver_.show_box(text, caption, icon, mode);
}

}  // namespace

Driver& platform_driver() {
    static GtkDriver* driver = nullptr;
    delete driver;  // a fresh driver, and a fresh count of quit posts, for every test
    driver = new GtkDriver;
    return *driver;
}

}  // namespace bitmora::testing
