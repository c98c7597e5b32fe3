// The native Linux program: the dialog manager over GTK 3, under the same
// dialog layer and the same teaching code as the Windows one.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

#include "app/bitmora_app.h"
#include "app/side_description.h"
#include "bitmora_version.h"
#include "dialog/gtk/gtk_toolkit.h"
#include "dialog/manager/dialog_manager.h"

namespace {

const char usage[] =
    "Usage: bitmora [--help | --version]\n"
    "Shows Bitmora's dialog: an integer kind of 1, 2, 4 or 8 bytes, a decimal\n"
    "value and its bits in two's complement. Every other argument is ignored.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n";

// --help and --version answer on standard output, before any display is
// needed; the program takes no other options, and ignores what else it is
// given. Returns true when one of them answered.
bool answer_option(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("bitmora " BITMORA_VERSION);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (answer_option(argc, argv)) {
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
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
