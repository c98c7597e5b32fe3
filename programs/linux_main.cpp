// The native Linux program: the dialog manager over GTK 3, under the same
// dialog layer and the same teaching code as the Windows one.
#include <gtk/gtk.h>

#include <cstdio>

#include "app/bitmora_app.h"
#include "app/side_description.h"
#include "dialog/gtk/gtk_toolkit.h"
#include "dialog/manager/dialog_manager.h"

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bitmora: no display to show the dialog on\n");
        return 1;
    }
    static bitmora::ToolkitWindowSystem<bitmora::GtkToolkit> gtk;
    bitmora::describe_side(gtk);
    gtk.language_shown_by(bitmora::LANGUAGE_CODE_CONTROL);
    bitmora::install_window_system(&gtk);
    return bitmora::bitmora_main(bitmora::ShowState::normal);
}
