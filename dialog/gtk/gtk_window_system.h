// The GTK 3 side of the windowing seam: the dialog template built into a
// GtkWindow with a GtkFixed holding one widget per control at the template's
// positions, and the dialog manager's keyboard, focus and message-box rules
// kept by this side where GTK has rules of its own.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <map>
#include <string>
#include <vector>

#include "dialog/dialog_template.h"
#include "dialog/window_system.h"

namespace bitmora {

// Dialog units to pixels, as the dialog manager converts them: from the
// template font's average character width and its height.
struct BaseUnits {
    int width = 6;
    int height = 13;
    int x(int dialog_units) const;
    int y(int dialog_units) const;
};

// The dialog manager's screen resolution, at which a point is 4/3 pixels.
constexpr double SCREEN_DPI = 96;
// The desktop's text resolution in dots per inch: its Xft.dpi (the X
// resource, or the desktop's gtk-xft-dpi setting) times GDK_DPI_SCALE, as
// "Large Text" and the desktop's font scaling set it; 96 when none is set.
double desktop_resolution();
// The pixel size of a font of so many points at a resolution, as the dialog
// manager creates the template's font (8 points: 11 px at 96 dpi).
int font_pixel_size(int point_size, double resolution);

// The dialog's base units at the desktop's resolution, from the template's
// font at that resolution, as on Windows, where a dialog grows with the
// system's dpi. The template's shell font has no Linux counterpart: Windows
// gives it 6 x 13 at 8 points and 96 dpi, so that the controls sit where
// they sit on Windows; at another size those units grow as the font the
// texts are drawn in grows from 11 px to that size. Any other font is
// measured at its size.
BaseUnits base_units_of(PangoContext* context, const std::string& font, int point_size, double resolution);
// Whether the font is the shell font, the one of a DS_SHELLFONT template.
bool is_shell_font(const std::string& font);

// The font the dialog's texts are drawn with: the first installed family of
// the template's font, Liberation Sans (Arial's metrics) and DejaVu Sans, at
// the largest size up to the template's at the resolution whose base units
// do not exceed the dialog's and at which each of the given texts fits its
// width, so that every text fits its control as on Windows.
struct DialogFont {
    std::string family;
    int pixel_size = 0;
};
struct TextRoom {
    std::string text;
    int width = 0;  // pixels
};
DialogFont dialog_font(PangoContext* context, const std::string& font, int point_size, const BaseUnits& units,
                       double resolution, const std::vector<TextRoom>& texts = {});

struct GtkControl;
struct GtkDialogWindow;

class GtkWindowSystem : public WindowSystem {
public:
    GtkWindowSystem();
    ~GtkWindowSystem() override;

    // What the program needs beyond the template: the file of each icon (in
    // the icons folder beside the program or in the install prefix), and a
    // name for each control that has no label of its own.
    void add_icon(int id, std::string file);
    void name_control(int id, std::string name);

    void init_common_controls() override;
    bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) override;
    int small_icon_width() override;
    int small_icon_height() override;
    IconHandle load_icon(int id, int width, int height) override;

    WindowHandle create_dialog(const DialogTemplate& layout, DialogRecord& dialog) override;
    void show_window(WindowHandle window, ShowState state) override;
    void destroy_window(WindowHandle window) override;
    void set_window_text(WindowHandle window, const std::string& text) override;
    void set_caption_icon(WindowHandle dialog, IconHandle icon) override;
    void set_button_image(WindowHandle dialog, int id, IconHandle icon) override;
    void enable_close_item(WindowHandle dialog, bool enabled) override;

    WindowHandle control(WindowHandle dialog, int id) override;
    std::string window_text(WindowHandle control) override;
    bool is_enabled(WindowHandle control) override;
    void enable(WindowHandle control, bool enabled) override;
    bool is_checked(WindowHandle control) override;
    void set_checked(WindowHandle control, bool checked) override;
    int selection_end(WindowHandle control) override;
    void set_selection(WindowHandle control, int start, int end) override;

    int run_message_loop() override;
    bool is_dialog_message(WindowHandle dialog, void* message) override;
    void post_quit(int code) override;

    void message_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) override;
    [[noreturn]] void exit_process(int code) override;

    // What the program's loop does with one event: the active dialog's
    // keyboard rules first, then GTK's own handling.
    void dispatch(GdkEvent* event);
    // A quit was posted and no loop has taken it yet.
    bool quit_posted() const { return quit_posted_; }

    // A press on the dialog while a message box has the activation.
    static void activate_by_click(WindowHandle dialog);
    // Whether the dialog has the activation (no box has taken it).
    static bool is_active(WindowHandle dialog);

    // For tests and tools that look at the window as a user would.
    static GtkWidget* toplevel(WindowHandle dialog);
    static GtkWidget* widget(WindowHandle control);   // the widget that holds the text
    static GtkWidget* placed(WindowHandle control);   // the widget at the control's place
    static int control_id(WindowHandle control);
    static bool has_tab_stop(WindowHandle control);
    static bool has_image(WindowHandle control);
    // The focused control of the dialog, null for none.
    static WindowHandle focused_control(WindowHandle dialog);
    static bool is_minimized(WindowHandle dialog);
    static BaseUnits base_units(WindowHandle dialog);

private:
    void free_destroyed();

    // Every dialog made; a destroyed one is freed at the next creation, as
    // its widgets' signals may still be running when it is destroyed.
    std::vector<std::unique_ptr<GtkDialogWindow>> dialogs_;
    std::map<int, std::string> icon_files_;
    std::map<int, std::string> control_names_;
    bool quit_posted_ = false;
    int quit_code_ = 0;
};

}  // namespace bitmora
