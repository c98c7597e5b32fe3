// The native Linux program: GTK 3 under the same dialog layer and the same
// teaching code as the Windows one.
#include <gtk/gtk.h>

#include <cstdio>

#include "app/bitmora_app.h"
#include "app/side_description.h"
#include "dialog/gtk/gtk_window_system.h"

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bitmora: no display to show the dialog on\n");
        return 1;
    }
    static bitmora::GtkWindowSystem gtk;
    bitmora::describe_side(gtk);
    bitmora::install_window_system(&gtk);
    return bitmora::bitmora_main(bitmora::ShowState::normal);
}
