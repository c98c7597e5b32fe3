// The dialog as GTK lays it out: every control of template 101 where the
// Windows program has it, at its dialog units in pixels with the base units
// that Windows gives the template's shell font (6 x 13 at 8 points), no
// larger than its rectangle (a theme's minimum sizes would push it out, and
// so would a font too large for those units), and the window's client area
// the template's size.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <utility>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "app/side_description.h"
#include "dialog/dialog_template.h"
#include "dialog/gtk/gtk_window_system.h"
#include "resources/resource_ids.h"
#include "resources/template_bytes.h"

namespace bitmora {
namespace {

// Dialog units to the Windows program's pixels: x * 6 / 4 and y * 13 / 8,
// rounded as the dialog manager's MulDiv rounds.
constexpr int WINDOWS_BASE_WIDTH = 6;
constexpr int WINDOWS_BASE_HEIGHT = 13;
int windows_x(int units) { return (units * WINDOWS_BASE_WIDTH * 2 + 4) / 8; }
int windows_y(int units) { return (units * WINDOWS_BASE_HEIGHT * 2 + 8) / 16; }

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
    void SetUp() override {
        std::size_t size = 0;
        const unsigned char* bytes = dialog_template_bytes(size);
        ASSERT_TRUE(parse_dialog_template(bytes, size, parsed_));
        describe_side(gtk_);
        install_window_system(&gtk_);
        reset_program_state();
        ASSERT_TRUE(start_bitmora(ShowState::normal));
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        window_ = GtkWindowSystem::toplevel(main_dialog.window);
        ASSERT_NE(window_, nullptr);
        units_ = base_units_of(gtk_widget_get_pango_context(window_), parsed_.font, parsed_.point_size);
    }
    void TearDown() override {
        if (main_dialog.window) close_dialog(main_dialog, CANCEL_ID, 0);
        unload_dialog(main_dialog);
        if (gtk_.quit_posted()) gtk_.run_message_loop();
        install_window_system(nullptr);
    }

    GtkWindowSystem gtk_;
    DialogTemplate parsed_;
    GtkWidget* window_ = nullptr;
    BaseUnits units_;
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
    const DialogFont font = dialog_font(gtk_widget_get_pango_context(window_), parsed_.font, parsed_.point_size, units_);
    SCOPED_TRACE(font.family + " " + std::to_string(font.pixel_size) + " px");
    EXPECT_NE(font.family, "sans-serif") << "none of the families is installed";
    EXPECT_LE(font.pixel_size, 11);
    EXPECT_GE(font.pixel_size, 8);
    const auto [width, height] = measured_units(window_, font.family, font.pixel_size);
    EXPECT_LE(width, WINDOWS_BASE_WIDTH);
    EXPECT_LE(height, WINDOWS_BASE_HEIGHT);
    // The labels are drawn in it.
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(GtkWindowSystem::placed(gtk_.control(main_dialog.window, IDC_RANGE_LABEL))));
    ASSERT_TRUE(GTK_IS_LABEL(label));
    const PangoFontDescription* drawn = pango_context_get_font_description(gtk_widget_get_pango_context(label));
    EXPECT_EQ(std::string(pango_font_description_get_family(drawn)).substr(0, font.family.size()), font.family);
    // GTK hands Pango CSS pixels as points, at 72 points to 96 pixels.
    const double size = static_cast<double>(pango_font_description_get_size(drawn)) / PANGO_SCALE;
    EXPECT_NEAR(pango_font_description_get_size_is_absolute(drawn) ? size : size * 96 / 72, font.pixel_size, 0.01);
}

TEST_F(GtkLayoutTest, EveryControlSitsInItsTemplateRectangle) {
    std::size_t index = 0;
    for (const TemplateControl& t : parsed_.controls) {
        SCOPED_TRACE("control " + std::to_string(index) + " (id " + std::to_string(t.id) + ", \"" + t.text + "\")");
        // The first control with the id; the unnamed texts are matched by order.
        WindowHandle control = gtk_.control(main_dialog.window, t.id);
        ASSERT_NE(control, nullptr);
        GtkWidget* widget = GtkWindowSystem::placed(control);
        if (t.id == -1) {
            // Unnamed texts share an id: find this one among the fixed's children by place.
            widget = nullptr;
            GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_widget_get_parent(GtkWindowSystem::placed(control))));
            for (GList* child = children; child; child = child->next) {
                GtkAllocation a;
                gtk_widget_get_allocation(GTK_WIDGET(child->data), &a);
                if (a.x == windows_x(t.x) && a.y == windows_y(t.y)) widget = GTK_WIDGET(child->data);
            }
            g_list_free(children);
            ASSERT_NE(widget, nullptr) << "nothing at the text's place";
        }
        GtkAllocation at;
        gtk_widget_get_allocation(widget, &at);
        EXPECT_EQ(at.x, windows_x(t.x));
        EXPECT_EQ(at.y, windows_y(t.y));
        EXPECT_EQ(at.width, windows_x(t.width));
        EXPECT_EQ(at.height, windows_y(t.height));
        ++index;
    }
}

TEST_F(GtkLayoutTest, TheClientAreaIsTheTemplatesSize) {
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(window_));
    GtkAllocation area;
    gtk_widget_get_allocation(fixed, &area);
    EXPECT_EQ(area.width, windows_x(parsed_.width));  // 440 x 356
    EXPECT_EQ(area.height, windows_y(parsed_.height));
}

}  // namespace
}  // namespace bitmora
