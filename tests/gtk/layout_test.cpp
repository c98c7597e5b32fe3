// The dialog as GTK lays it out: every control of template 101 at the
// pixels its dialog units give with the template font's base units, no
// larger than its rectangle (a theme's minimum sizes would push it out),
// and the window's client area the template's size.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "dialog/dialog_template.h"
#include "dialog/gtk/gtk_window_system.h"
#include "resources/template_bytes.h"

namespace bitmora {
namespace {

class GtkLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display"; }
    void SetUp() override {
        std::size_t size = 0;
        const unsigned char* bytes = dialog_template_bytes(size);
        ASSERT_TRUE(parse_dialog_template(bytes, size, parsed_));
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

TEST_F(GtkLayoutTest, BaseUnitsAreThoseOfAnEightPointFont) {
    // A font of 11 px: characters some 5 to 8 px wide, lines 12 to 16 px high.
    EXPECT_GE(units_.width, 5);
    EXPECT_LE(units_.width, 8);
    EXPECT_GE(units_.height, 12);
    EXPECT_LE(units_.height, 16);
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
                if (a.x == units_.x(t.x) && a.y == units_.y(t.y)) widget = GTK_WIDGET(child->data);
            }
            g_list_free(children);
            ASSERT_NE(widget, nullptr) << "nothing at the text's place";
        }
        GtkAllocation at;
        gtk_widget_get_allocation(widget, &at);
        EXPECT_EQ(at.x, units_.x(t.x));
        EXPECT_EQ(at.y, units_.y(t.y));
        EXPECT_EQ(at.width, units_.x(t.width));
        EXPECT_EQ(at.height, units_.y(t.height));
        ++index;
    }
}

TEST_F(GtkLayoutTest, TheClientAreaIsTheTemplatesSize) {
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(window_));
    GtkAllocation area;
    gtk_widget_get_allocation(fixed, &area);
    EXPECT_EQ(area.width, units_.x(parsed_.width));
    EXPECT_EQ(area.height, units_.y(parsed_.height));
}

}  // namespace
}  // namespace bitmora
