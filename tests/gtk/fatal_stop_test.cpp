// The fatal stop on the GTK side: its box is a GTK message dialog that keeps
// the whole program's input (modal) with the program's caption, and when it
// is answered the process ends with status 64.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "app/handlers.h"
#include "dialog/gtk/gtk_toolkit.h"
#include "dialog/manager/dialog_manager.h"

namespace bitmora {
namespace {

// Reports the open box on stderr, then answers it with OK.
gboolean answer_the_box(gpointer) {
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (!GTK_IS_MESSAGE_DIALOG(window) || !gtk_widget_get_visible(window)) continue;
        std::fprintf(stderr, "box \"%s\"%s%s\n", gtk_window_get_title(GTK_WINDOW(window)),
                     gtk_window_get_modal(GTK_WINDOW(window)) ? ", modal" : "",
                     gtk_window_get_transient_for(GTK_WINDOW(window)) ? ", with an owner" : "");
        gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
    }
    g_list_free(toplevels);
    return G_SOURCE_CONTINUE;
}

void stop_in_gtk() {
    if (!gtk_init_check(nullptr, nullptr)) return;
    static GtkToolkit gtk;
    static DialogManager manager(gtk);
    install_window_system(&manager);
    g_timeout_add(50, answer_the_box, nullptr);
    stop_on_input_conversion_error();
}

TEST(GtkFatalStopDeathTest, AModalBoxWithTheCaptionThenStatus64) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, with its own display connection
    EXPECT_EXIT(stop_in_gtk(), ::testing::ExitedWithCode(64), "box \"Bitmora\", modal\n");
}

}  // namespace
}  // namespace bitmora
