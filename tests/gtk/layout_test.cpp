// The dialog as GTK lays it out: every control of template 101 where the
// Windows program has it, at its dialog units in pixels with the base units
// that Windows gives the template's shell font (6 x 13 at 8 points), no
// larger than its rectangle (a theme's minimum sizes would push it out, and
// so would a font too large for those units), and the window's client area
// the template's size. At a larger desktop text size the base units grow
// with the font, as a Windows dialog's do with the system's dpi, and every
// control keeps its rectangle in them with its text uncut.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "app/side_description.h"
#include "dialog/dialog_template.h"
#include "dialog/gtk/gtk_layout.h"
#include "dialog/gtk/gtk_toolkit.h"
#include "dialog/manager/dialog_manager.h"
#include "resources/resource_ids.h"
#include "resources/template_bytes.h"

namespace bitmora {
namespace {

// Dialog units to pixels with base units: x * width / 4 and y * height / 8,
// rounded as the dialog manager's MulDiv rounds.
constexpr int WINDOWS_BASE_WIDTH = 6;
constexpr int WINDOWS_BASE_HEIGHT = 13;
int pixels_x(int units, int base_width) { return (units * base_width * 2 + 4) / 8; }
int pixels_y(int units, int base_height) { return (units * base_height * 2 + 8) / 16; }

// The base units of a font family at a pixel size, measured as the dialog manager does.
std::pair<int, int> measured_units(GtkWidget* widget, const std::string& family, int pixel_size) {
    PangoFontDescription* description = pango_font_description_from_string(family.c_str());
    pango_font_description_set_absolute_size(description, pixel_size * PANGO_SCALE);
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    pango_layout_set_font_description(layout, description);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    pango_font_description_free(description);
    return {(width + 26) / 52, height};
}

class GtkLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display"; }
    // The desktop's text size the dialog is made at, whatever the display's:
    // its gtk-xft-dpi setting (the desktop's Xft/DPI), 96 dpi times the scale.
    virtual double text_scale() const { return 1.0; }
    void SetUp() override {
        GtkSettings* settings = gtk_settings_get_default();
        g_object_get(settings, "gtk-xft-dpi", &saved_dpi_, nullptr);
        g_object_set(settings, "gtk-xft-dpi", static_cast<int>(text_scale() * SCREEN_DPI * 1024), nullptr);
        std::size_t size = 0;
        const unsigned char* bytes = dialog_template_bytes(size);
        ASSERT_TRUE(parse_dialog_template(bytes, size, parsed_));
        describe_side(toolkit_);
        install_window_system(&gtk_);
        reset_program_state();
        ASSERT_TRUE(start_bitmora(ShowState::normal));
        settle();
        window_ = GtkToolkit::toplevel(main_dialog.window);
        ASSERT_NE(window_, nullptr);
        units_ = base_units_of(gtk_widget_get_pango_context(window_), parsed_.font, parsed_.point_size,
                               desktop_resolution());
    }
    void TearDown() override {
        if (main_dialog.window) close_dialog(main_dialog, CANCEL_ID, 0);
        unload_dialog(main_dialog);
        if (toolkit_.quit_posted()) gtk_.run_message_loop();
        install_window_system(nullptr);
        g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", saved_dpi_, nullptr);
    }
    // Until GTK has handled what is pending and laid the window out again.
    void settle() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        GdkFrameClock* clock = window_ ? gtk_widget_get_frame_clock(window_) : nullptr;
        if (!clock) return;
        bool painted = false;
        const gulong handler = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }),
                                                        &painted);
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_LAYOUT);
        while (!painted) g_main_context_iteration(nullptr, TRUE);
        g_signal_handler_disconnect(clock, handler);
    }
    // The font a label is drawn in: its family and its size in pixels.
    static std::pair<std::string, double> drawn_font(GtkWidget* label) {
        PangoContext* context = gtk_widget_get_pango_context(label);
        const PangoFontDescription* drawn = pango_context_get_font_description(context);
        // GTK hands Pango CSS pixels as points at the display's resolution.
        const double size = static_cast<double>(pango_font_description_get_size(drawn)) / PANGO_SCALE;
        return {pango_font_description_get_family(drawn), pango_font_description_get_size_is_absolute(drawn)
                                                              ? size
                                                              : size * pango_cairo_context_get_resolution(context) / 72};
    }
    GtkWidget* range_label() {
        return gtk_bin_get_child(GTK_BIN(GtkToolkit::placed(gtk_.control(main_dialog.window, IDC_RANGE_LABEL))));
    }

    // Every control at its template rectangle converted with these base units.
    void expect_controls_at(int base_width, int base_height) {
        std::size_t index = 0;
        for (const TemplateControl& t : parsed_.controls) {
            SCOPED_TRACE("control " + std::to_string(index++) + " (id " + std::to_string(t.id) + ", \"" + t.text + "\")");
            GtkWidget* widget = placed_widget(t, pixels_x(t.x, base_width), pixels_y(t.y, base_height));
            ASSERT_NE(widget, nullptr) << "nothing at the control's place";
            GtkAllocation at;
            gtk_widget_get_allocation(widget, &at);
            EXPECT_EQ(at.x, pixels_x(t.x, base_width));
            EXPECT_EQ(at.y, pixels_y(t.y, base_height));
            EXPECT_EQ(at.width, pixels_x(t.width, base_width));
            EXPECT_EQ(at.height, pixels_y(t.height, base_height));
        }
    }
    void expect_client_area(int base_width, int base_height) {
        GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(window_));
        GtkAllocation area;
        gtk_widget_get_allocation(fixed, &area);
        EXPECT_EQ(area.width, pixels_x(parsed_.width, base_width));
        EXPECT_EQ(area.height, pixels_y(parsed_.height, base_height));
    }
    // The widget placed for a template control; the unnamed texts share an
    // id and are told apart by where they should be.
    GtkWidget* placed_widget(const TemplateControl& t, int x, int y) {
        WindowHandle control = gtk_.control(main_dialog.window, t.id);
        if (!control) return nullptr;
        GtkWidget* widget = GtkToolkit::placed(control);
        if (t.id != -1) return widget;
        widget = nullptr;
        GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_widget_get_parent(GtkToolkit::placed(control))));
        for (GList* child = children; child; child = child->next) {
            GtkAllocation a;
            gtk_widget_get_allocation(GTK_WIDGET(child->data), &a);
            if (a.x == x && a.y == y) widget = GTK_WIDGET(child->data);
        }
        g_list_free(children);
        return widget;
    }

    GtkToolkit toolkit_;
    DialogManager gtk_{toolkit_};
    DialogTemplate parsed_;
    GtkWidget* window_ = nullptr;
    BaseUnits units_;
    int saved_dpi_ = -1;
};

TEST_F(GtkLayoutTest, BaseUnitsAreThoseWindowsGivesTheShellFont) {
    ASSERT_EQ(parsed_.font, "MS Shell Dlg");
    ASSERT_EQ(parsed_.point_size, 8);
    EXPECT_EQ(units_.width, WINDOWS_BASE_WIDTH);
    EXPECT_EQ(units_.height, WINDOWS_BASE_HEIGHT);
}

// The texts are drawn in an installed font whose own base units are no
// larger than the dialog's, at no more than the template's 8 points.
TEST_F(GtkLayoutTest, TheDialogFontFitsTheBaseUnits) {
    const DialogFont font = dialog_font(gtk_widget_get_pango_context(window_), parsed_.font, parsed_.point_size, units_,
                                        SCREEN_DPI);
    SCOPED_TRACE(font.family + " " + std::to_string(font.pixel_size) + " px");
    EXPECT_NE(font.family, "sans-serif") << "none of the families is installed";
    EXPECT_LE(font.pixel_size, 11);
    EXPECT_GE(font.pixel_size, 8);
    const auto [width, height] = measured_units(window_, font.family, font.pixel_size);
    EXPECT_LE(width, WINDOWS_BASE_WIDTH);
    EXPECT_LE(height, WINDOWS_BASE_HEIGHT);
    // The labels are drawn in it.
    ASSERT_TRUE(GTK_IS_LABEL(range_label()));
    const auto [family, size] = drawn_font(range_label());
    EXPECT_EQ(family.substr(0, font.family.size()), font.family);
    EXPECT_NEAR(size, font.pixel_size, 0.01);
}

TEST_F(GtkLayoutTest, EveryControlSitsInItsTemplateRectangle) {
    expect_controls_at(WINDOWS_BASE_WIDTH, WINDOWS_BASE_HEIGHT);
}

TEST_F(GtkLayoutTest, TheClientAreaIsTheTemplatesSize) {
    expect_client_area(WINDOWS_BASE_WIDTH, WINDOWS_BASE_HEIGHT);  // 440 x 356
}

// The desktop's text size, as "Large Text" or a font scaling sets it. The
// base units are Windows' 6 x 13 grown as Liberation Sans, the font the
// texts are drawn in, grows from 11 px to 8 points at that resolution
// (13, 16 and 21 px), measured as the dialog manager measures a font.
struct TextScale {
    double scale;
    int base_width;
    int base_height;
    int font_size;  // the largest size up to 8 points whose units fit, and the template's texts
};
void PrintTo(const TextScale& s, std::ostream* out) {
    *out << s.scale << " (" << s.base_width << " x " << s.base_height << ", " << s.font_size << " px)";
}

class GtkTextScaleTest : public GtkLayoutTest, public ::testing::WithParamInterface<TextScale> {
protected:
    double text_scale() const override { return GetParam().scale; }
    // Each label of the dialog (a text, or a button's, a radio button's or a
    // frame's caption) has the room its text needs and lies within its
    // control's template rectangle: no text is cut off, and none widens its
    // control.
    void expect_texts_fit() {
        for (const TemplateControl& t : parsed_.controls) {
            const GdkRectangle box{pixels_x(t.x, units_.width), pixels_y(t.y, units_.height),
                                   pixels_x(t.width, units_.width), pixels_y(t.height, units_.height)};
            GtkWidget* placed = placed_widget(t, box.x, box.y);
            ASSERT_NE(placed, nullptr);
            std::vector<GtkWidget*> labels;
            collect_labels(placed, labels);
            for (GtkWidget* label : labels) {
                const std::string text = gtk_label_get_text(GTK_LABEL(label));
                SCOPED_TRACE("control " + std::to_string(t.id) + " text \"" + text + "\"");
                GtkAllocation at;
                gtk_widget_get_allocation(label, &at);
                int need_width = 0, need_height = 0;
                gtk_widget_get_preferred_width(label, &need_width, nullptr);
                gtk_widget_get_preferred_height_for_width(label, at.width, &need_height, nullptr);
                EXPECT_GE(at.width, need_width);
                EXPECT_GE(at.height, need_height);
                EXPECT_GE(at.x, box.x);
                EXPECT_GE(at.y, box.y);
                EXPECT_LE(at.x + at.width, box.x + box.width);
                EXPECT_LE(at.y + at.height, box.y + box.height);
            }
        }
    }
    static void collect_labels(GtkWidget* widget, std::vector<GtkWidget*>& labels) {
        if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget) && *gtk_label_get_text(GTK_LABEL(widget)))
            labels.push_back(widget);
        if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer found) {
                collect_labels(child, *static_cast<std::vector<GtkWidget*>*>(found));
            }, &labels);
    }
};

TEST_P(GtkTextScaleTest, TheBaseUnitsGrowWithTheFont) {
    EXPECT_DOUBLE_EQ(desktop_resolution(), GetParam().scale * SCREEN_DPI);
    EXPECT_EQ(units_.width, GetParam().base_width);
    EXPECT_EQ(units_.height, GetParam().base_height);
    const auto [family, size] = drawn_font(range_label());
    EXPECT_EQ(family.substr(0, 15), "Liberation Sans");
    EXPECT_NEAR(size, GetParam().font_size, 0.01);
}

TEST_P(GtkTextScaleTest, EveryControlKeepsItsRectangleInTheGrownUnits) {
    expect_client_area(GetParam().base_width, GetParam().base_height);
    expect_controls_at(GetParam().base_width, GetParam().base_height);
}

// In both languages: the Romanian captions are the longer ones.
TEST_P(GtkTextScaleTest, EveryTextFitsItsControl) {
    expect_texts_fit();
    gtk_button_clicked(GTK_BUTTON(GtkToolkit::widget(gtk_.control(main_dialog.window, IDC_RO))));
    settle();
    ASSERT_EQ(gtk_.window_text(gtk_.control(main_dialog.window, IDC_LANGUAGE_CODE)), "RO");
    expect_texts_fit();
}

INSTANTIATE_TEST_SUITE_P(Scales, GtkTextScaleTest,
                         ::testing::Values(TextScale{1.0, 6, 13, 11}, TextScale{1.25, 7, 15, 12},
                                           TextScale{1.5, 9, 19, 15}, TextScale{2.0, 12, 25, 21}),
                         [](const ::testing::TestParamInfo<TextScale>& info) {
                             return "percent_" + std::to_string(static_cast<int>(info.param.scale * 100));
                         });

}  // namespace
}  // namespace bitmora
