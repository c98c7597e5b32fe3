// The driver over the GTK side: the program's own dialog manager over its
// GTK toolkit, with three calls of the toolkit watched (the template
// lookup, the quit post, the message box)
// and the user's actions given as GTK receives them: the mouse moved and
// its button pressed and released at a point of the screen by the X
// server's test input (XTest), so that the server, the window manager, GDK
// and GTK hand the press to whatever lies there; key events of each
// character's keyval through the program's event dispatch; the clipboard
// pasted with Ctrl+V. The box's caption is read as a screen reader reads it,
// through ATK. The dialog lives on the test's thread, so every action is
// synchronous, followed by whatever it left pending being handled as the
// program's loop would.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "dialog/ansi_text.h"
#include "dialog/gtk/gtk_toolkit.h"
#include "dialog/manager/dialog_manager.h"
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
constexpr guint BOX_END_MS = 2000;     // how long a box left open may take to close by itself
constexpr guint LEFT_BUTTON = 1;
constexpr gint64 MAP_WAIT_MS = 2000;   // how long a window may take to appear or come forward
constexpr gint64 CLICK_WAIT_MS = 2000; // how long a click may take to reach the program
constexpr int FREE_SPOT = 2;           // a point of the client area that no control covers (x and y)

// Whether a toplevel stands on the screen: the X server shows it (its
// window and the window manager's frame around it are mapped), so a press
// there reaches it. GTK's map event comes earlier, before the frame is.
bool viewable(GtkWidget* toplevel) {
    GdkWindow* window = gtk_widget_get_realized(toplevel) ? gtk_widget_get_window(toplevel) : nullptr;
    if (!window) return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &attributes) &&
           attributes.map_state == IsViewable;
}

// The program's event dispatch, with the mouse button's releases counted:
// a click through the X server is done once GTK has had its release.
int releases_seen = 0;
GtkToolkit* dispatching_side = nullptr;

void count_and_dispatch(GdkEvent* event, gpointer) {
    if (event->type == GDK_BUTTON_RELEASE) ++releases_seen;
    if (dispatching_side) dispatching_side->dispatch(event);
    else gtk_main_do_event(event);
}

// Presses a few milliseconds apart at one point make a double click, or not.
void single_clicks_only(bool only) {
    g_object_set(gtk_settings_get_default(), "gtk-double-click-distance", only ? 0 : 5, "gtk-double-click-time",
                 only ? 1 : 400, nullptr);
}

void start_gtk() {
    static const bool started = [] {
        if (!gtk_init_check(nullptr, nullptr)) {
            std::fprintf(stderr, "gtk driver: no X display (DISPLAY=%s)\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            std::exit(2);
        }
        // Every press of the driver is a click of its own, never part of a
        // double click, as on the other sides: presses a few milliseconds
        // apart at one point would otherwise select a word of an edit.
        single_clicks_only(true);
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
        case KEY_SPACE: return GDK_KEY_space;
        case KEY_HOME: return GDK_KEY_Home;
        case KEY_END: return GDK_KEY_End;
        case KEY_INSERT: return GDK_KEY_Insert;
        case KEY_C: return shift ? GDK_KEY_C : GDK_KEY_c;
        case KEY_V: return shift ? GDK_KEY_V : GDK_KEY_v;
        case KEY_X: return shift ? GDK_KEY_X : GDK_KEY_x;
        case KEY_Z: return shift ? GDK_KEY_Z : GDK_KEY_z;
        default: return GDK_KEY_VoidSymbol;
    }
}

class GtkDriver;

// The program's toolkit, unchanged except where a test needs to see or steer it.
class GtkTestToolkit : public WatchedSide<GtkToolkit> {
public:
    explicit GtkTestToolkit(GtkDriver& driver) : driver_(driver) { describe_side(*this); }

    void run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;

private:
    GtkDriver& driver_;
};

class GtkDriver : public SideDriver {
public:
    GtkDriver() : toolkit_(*this), system_(toolkit_) {
        start_gtk();
        dispatching_side = &toolkit_;
    }
    ~GtkDriver() override {
        if (dispatching_side == &toolkit_) dispatching_side = nullptr;
    }

    void lose_template() override { toolkit_.template_available = false; }

    void click(int id) override { click_at(id, -1); }

    void click_at(int id, int caret) override {
        WindowHandle control = control_of(id);
        if (!control) return;
        press_at(point_of(control, caret));
        settle();
    }

    void select(int id, int start, int end) override {
        WindowHandle control = control_of(id);
        if (!control || !GTK_IS_ENTRY(GtkToolkit::widget(control))) return;
        gtk_editable_select_region(GTK_EDITABLE(GtkToolkit::widget(control)), start, end);
        settle();
    }

    void type(const std::string& characters) override {
        for (const gchar* c = characters.c_str(); *c; c = g_utf8_next_char(c)) {
            // A character reaches an edit; buttons take their keys from press().
            GtkWidget* focus = focused_widget();
            if (!focus || !GTK_IS_ENTRY(focus)) return;
            const gunichar character = g_utf8_get_char(c);
            guint keyval = character == '\b' ? GDK_KEY_BackSpace : gdk_unicode_to_keyval(character);
            // Each key is handled fully, box included, before the next one comes.
            send_key(keyval, 0);
            settle();
        }
    }

    void double_click(int id, int caret) override {
        WindowHandle control = control_of(id);
        if (!control) return;
        const PressPoint point = point_of(control, caret);
        single_clicks_only(false);
        press_at(point);
        press_at(point);
        single_clicks_only(true);
        settle();
    }

    std::string clipboard() override {
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        std::string held = text ? text : "";
        g_free(text);
        return held;
    }

    void set_clipboard(const std::string& text) override {
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), static_cast<gint>(text.size()));
    }

    // Another program's copy, then Ctrl+V into the focused edit.
    void paste(const std::string& text) override {
        if (!window_exists()) return;
        set_clipboard(text);
        GtkWidget* focus = focused_widget();
        if (!focus || !GTK_IS_ENTRY(focus)) return;
        send_key(GDK_KEY_v, GDK_CONTROL_MASK);
        settle();
    }

    void write_text(int id, const std::string& text) override {
        if (WindowHandle control = control_of(id)) system_.set_window_text(control, ansi_from_utf8(text));
        settle();
    }

    void press(int key, bool shift, bool control) override {
        // While a box has the activation the key is the box's, not the dialog's.
        const guint state = (shift ? GDK_SHIFT_MASK : 0) | (control ? GDK_CONTROL_MASK : 0);
        if (dialog_active()) send_key(keyval_of(key, shift), state);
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
        // An edit's text as it shows it; the others as the program gave them.
        GtkWidget* widget = id == 0 ? nullptr : GtkToolkit::widget(window);
        if (widget && GTK_IS_ENTRY(widget)) return gtk_entry_get_text(GTK_ENTRY(widget));
        return utf8_from_ansi(system_.window_text(window));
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
        return control && DialogManager::control_of(control)->flags.tab_stop;
    }
    bool has_image(int id) override {
        WindowHandle control = control_of(id);
        return control && GtkToolkit::has_image(control);
    }
    std::pair<int, int> selected(int id) override {
        WindowHandle control = control_of(id);
        if (!control || !GTK_IS_ENTRY(GtkToolkit::widget(control))) return {-1, -1};
        gint start = 0, end = 0;
        if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(GtkToolkit::widget(control)), &start, &end))
            start = end = gtk_editable_get_position(GTK_EDITABLE(GtkToolkit::widget(control)));
        return {start, end};
    }
    int focused() override {
        if (!window_exists()) return 0;
        ManagedControl* focus = DialogManager::window_of(main_dialog.window)->focus;
        return focus ? focus->id : 0;
    }
    bool window_exists() override { return main_dialog.window && GtkToolkit::toplevel(main_dialog.window); }
    bool minimized() override { return window_exists() && GtkToolkit::is_minimized(main_dialog.window); }
    int quit_posts() override { return toolkit_.quit_posts; }
    ScreenPoint pixels_of(int x, int y) override {
        const BaseUnits units = window_exists() ? DialogManager::window_of(main_dialog.window)->units : BaseUnits{};
        return {units.x(x), units.y(y)};
    }
    ScreenPoint client_origin() override {
        GdkWindow* window = dialog_gdk_window();
        ScreenPoint at;
        if (window && on_screen(GtkToolkit::toplevel(main_dialog.window))) gdk_window_get_origin(window, &at.x, &at.y);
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
        toolkit_.GtkToolkit::run_box(text, caption, icon, mode);
        if (box.timer) g_source_remove(box.timer);
        if (!box.seen)
            std::fprintf(stderr, "gtk driver: the box \"%s\" closed before it was seen\n", box.argument_text.c_str());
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

    GtkWidget* focused_widget() {
        if (!window_exists()) return nullptr;
        ManagedControl* focus = DialogManager::window_of(main_dialog.window)->focus;
        return focus ? GtkToolkit::widget(focus) : nullptr;
    }

    GdkWindow* dialog_gdk_window() {
        if (!window_exists()) return nullptr;
        return gtk_widget_get_window(GtkToolkit::toplevel(main_dialog.window));
    }

    // Where the user presses to click a control: its centre, the window's
    // hit test deciding what takes it. Into an edit before character
    // `caret` (-1: after the last one), the press is at that character's
    // left edge in the edit's layout, where GTK puts the caret; after the
    // last character, at the centre if the text ends left of it.
    struct PressPoint {
        GtkWidget* widget = nullptr;  // the coordinates are the widget's
        int x = 0, y = 0;
        int unseen_caret = -1;        // a caret out of sight that the press cannot reach, else -1
    };

    PressPoint point_of(WindowHandle control, int caret) {
        PressPoint point;
        point.widget = GtkToolkit::placed(control);
        GtkAllocation area;
        gtk_widget_get_allocation(point.widget, &area);
        point.x = area.width / 2;
        point.y = area.height / 2;
        GtkWidget* widget = GtkToolkit::widget(control);
        if (!GTK_IS_ENTRY(widget) || !gtk_widget_is_sensitive(widget)) return point;
        GtkEntry* entry = GTK_ENTRY(widget);
        const int length = gtk_entry_get_text_length(entry);
        const int before = caret < 0 || caret > length ? length : caret;
        PangoLayout* layout = gtk_entry_get_layout(entry);
        const char* text = pango_layout_get_text(layout);
        PangoRectangle at;
        pango_layout_index_to_pos(layout, static_cast<int>(g_utf8_offset_to_pointer(text, before) - text), &at);
        int layout_x = 0, layout_y = 0;
        gtk_entry_get_layout_offsets(entry, &layout_x, &layout_y);
        GdkRectangle text_area;
        gtk_entry_get_text_area(entry, &text_area);
        const int x = layout_x + PANGO_PIXELS(at.x);
        if (caret < 0 && x < point.x) return point;  // right of the text's end: the caret goes there
        // A character scrolled out of sight is reached at the text area's
        // edge, and the caret then moved to it as with the arrow keys.
        point.x = std::clamp(x, text_area.x + 1, text_area.x + text_area.width - 1);
        if (point.x != x) point.unseen_caret = before;
        return point;
    }

    // The left button pressed and released at a point of the dialog's
    // window, by the X server's test input: the server finds the window
    // under the point, the window manager acts on the press as on any
    // (bringing the window forward), GDK finds the widget there and GTK
    // gives it the press (a button's click, a radio button turning on, an
    // edit's focus and caret; a press on a text or a frame falls through to
    // the dialog). Where another window covers the point, the user first
    // brings the dialog forward with a press on a free spot of it.
    void press_at(const PressPoint& point) {
        GtkWidget* toplevel = GtkToolkit::toplevel(main_dialog.window);
        if (!toplevel || !gtk_widget_get_mapped(point.widget)) return;
        int x = 0, y = 0;
        if (!gtk_widget_translate_coordinates(point.widget, toplevel, point.x, point.y, &x, &y)) return;
        press_in(toplevel, x, y);
        if (point.unseen_caret < 0 || !window_exists()) return;
        ManagedControl* focus = DialogManager::window_of(main_dialog.window)->focus;
        if (focus && GtkToolkit::placed(focus) == point.widget)
            gtk_editable_select_region(GTK_EDITABLE(GtkToolkit::widget(focus)), point.unseen_caret, point.unseen_caret);
    }

    // A press at the centre of a widget of any window (a box's OK).
    void press_widget(GtkWidget* widget) {
        GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
        GtkAllocation area;
        gtk_widget_get_allocation(widget, &area);
        int x = 0, y = 0;
        if (gtk_widget_translate_coordinates(widget, toplevel, area.width / 2, area.height / 2, &x, &y))
            press_in(toplevel, x, y);
    }

    // A press at a point of a toplevel (in its client area's pixels) once
    // it is on the screen and the point is not covered.
    void press_in(GtkWidget* toplevel, int x, int y) {
        g_object_ref(toplevel);
        if (on_screen(toplevel) && covered(toplevel, x, y)) {
            press_screen(toplevel, FREE_SPOT, FREE_SPOT);
            const gint64 give_up = g_get_monotonic_time() + MAP_WAIT_MS * 1000;
            while (viewable(toplevel) && covered(toplevel, x, y) && g_get_monotonic_time() < give_up)
                if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
        }
        if (viewable(toplevel)) press_screen(toplevel, x, y);
        g_object_unref(toplevel);
    }

    // The pointer moved to the point and the left button pressed and
    // released there; done once GTK has had the release, which the window
    // manager may hold back a moment while it acts on the press.
    void press_screen(GtkWidget* toplevel, int x, int y) {
        GdkWindow* window = gtk_widget_get_window(toplevel);
        Display* display = GDK_WINDOW_XDISPLAY(window);
        int origin_x = 0, origin_y = 0;
        gdk_window_get_origin(window, &origin_x, &origin_y);
        gdk_event_handler_set(count_and_dispatch, nullptr, nullptr);
        const int released = releases_seen;
        XTestFakeMotionEvent(display, -1, origin_x + x, origin_y + y, CurrentTime);
        XTestFakeButtonEvent(display, LEFT_BUTTON, True, CurrentTime);
        XTestFakeButtonEvent(display, LEFT_BUTTON, False, CurrentTime);
        XSync(display, False);
        const gint64 give_up = g_get_monotonic_time() + CLICK_WAIT_MS * 1000;
        while (releases_seen == released && g_get_monotonic_time() < give_up)
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
        if (releases_seen == released) std::fprintf(stderr, "gtk driver: no release came after a press at %d, %d\n", x, y);
        settle();
    }

    // Whether the window manager has put a toplevel on the screen, waiting
    // a moment for it as a user waits for a window to appear.
    static bool on_screen(GtkWidget* toplevel) {
        const gint64 give_up = g_get_monotonic_time() + MAP_WAIT_MS * 1000;
        while (!viewable(toplevel)) {
            if (g_get_monotonic_time() > give_up) {
                std::fprintf(stderr, "gtk driver: the window \"%s\" is not on the screen\n",
                             gtk_window_get_title(GTK_WINDOW(toplevel)));
                return false;
            }
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
        }
        return true;
    }

    // Whether another window of the program (a box) lies over a point of a
    // toplevel, in the window manager's stacking order.
    static bool covered(GtkWidget* toplevel, int x, int y) {
        GdkWindow* own = gtk_widget_get_window(toplevel);
        int screen_x = 0, screen_y = 0;
        gdk_window_get_origin(own, &screen_x, &screen_y);
        screen_x += x;
        screen_y += y;
        GList* stack = gdk_screen_get_window_stack(gtk_widget_get_screen(toplevel));
        bool above = false, hidden = false;
        for (GList* item = stack; item; item = item->next) {
            auto* window = GDK_WINDOW(item->data);
            gpointer widget = nullptr;
            gdk_window_get_user_data(window, &widget);
            if (above && widget && GTK_IS_WINDOW(widget) && viewable(GTK_WIDGET(widget))) {
                GdkRectangle frame;
                gdk_window_get_frame_extents(window, &frame);
                hidden = hidden || (screen_x >= frame.x && screen_x < frame.x + frame.width && screen_y >= frame.y &&
                                    screen_y < frame.y + frame.height);
            }
            if (window == own) above = true;
        }
        g_list_free_full(stack, g_object_unref);
        return hidden;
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
            toolkit_.dispatch(event);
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
    WindowSystem& side() override { return system_; }
    void drain() override {
        settle();
        if (toolkit_.quit_posted()) system_.run_message_loop();
    }

    void settle() override {
        for (int i = 0; i < PUMP_LIMIT && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }

    static gboolean end_stuck_loop(gpointer data) {
        auto* driver = static_cast<GtkDriver*>(data);
        driver->stuck_timer_ = 0;
        std::fprintf(stderr, "gtk driver: the message loop did not end within %u ms\n", LOOP_LIMIT_MS);
        driver->toolkit_.GtkToolkit::post_quit(STUCK_LOOP_CODE);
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
        const gchar* name = atk_object_get_name(gtk_widget_get_accessible(box.window));
        seen.caption = name ? name : "";
        seen.icon = box.icon;
        seen.mode = box.mode;
        seen.has_owner = gtk_window_get_transient_for(GTK_WINDOW(box.window)) != nullptr;
        g_object_ref(box.window);
        const BoxAnswer answer = on_box ? on_box(seen) : BoxAnswer::ok;
        if (answer == BoxAnswer::ok) {
            press_ok(box.window);
        } else {
            // The program was ended meanwhile: the box must close by itself.
            box.timer = g_timeout_add(BOX_END_MS, box_stayed, &box);
        }
        g_object_unref(box.window);
        return G_SOURCE_REMOVE;
    }

    // A box left open that is still there once the program has ended.
    static gboolean box_stayed(gpointer data) {
        auto* box = static_cast<OpenBox*>(data);
        box->timer = 0;
        ++box->driver->boxes_that_stayed;
        std::fprintf(stderr, "gtk driver: the box \"%s\" stayed open after the program ended; closing it\n",
                     box->argument_text.c_str());
        box->driver->press_ok(box->window);
        return G_SOURCE_REMOVE;
    }

    // OK, as the user clicks it.
    void press_ok(GtkWidget* box) {
        if (!gtk_widget_get_visible(box)) return;
        if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK))
            press_widget(ok);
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
            if (!GTK_IS_MESSAGE_DIALOG(window) || !viewable(window)) continue;
            bool answered = false;
            for (OpenBox* open : open_boxes_)
                if (open->window == window) answered = true;
            if (!answered) found = window;
        }
        g_list_free(toplevels);
        return found;
    }

    // The dialog is active: no box has taken the activation.
    bool dialog_active() { return window_exists() && DialogManager::window_of(main_dialog.window)->active; }

    GtkTestToolkit toolkit_;
    DialogManager system_;
    std::vector<OpenBox*> open_boxes_;
    guint stuck_timer_ = 0;
};

void GtkTestToolkit::run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    driver_.show_box(text, caption, icon, mode);
}

}  // namespace

Driver& platform_driver() { return fresh_driver<GtkDriver>(); }

}  // namespace bitmora::testing
