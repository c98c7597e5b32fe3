// The message box: a GTK message dialog with one OK button and no owner,
// in a loop of its own that a posted quit ends too.
#include "dialog/ansi_text.h"
#include "dialog/gtk/gtk_toolkit.h"

namespace bitmora {

void GtkToolkit::run_box(std::string_view text, std::string_view caption, BoxIcon icon, BoxMode mode) {
    GtkMessageType type = icon == BoxIcon::warning ? GTK_MESSAGE_WARNING
                          : icon == BoxIcon::error ? GTK_MESSAGE_ERROR
                                                   : GTK_MESSAGE_OTHER;
    // No owner: the dialog keeps working while the box is open.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), type, GTK_BUTTONS_OK, "%s",
                                            utf8_from_ansi(text).c_str());
    gtk_window_set_modal(GTK_WINDOW(box), mode == BoxMode::task_modal);
    // GTK's message dialogs no longer show their kind; the box shows it as
    // the dialog manager's does, beside the text, and stands in the middle
    // of the screen.
    if (icon != BoxIcon::none) {
        // The coloured icon where the theme has one, else its outline.
        std::string name = icon == BoxIcon::warning ? "dialog-warning" : "dialog-error";
        if (!gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), name.c_str())) name += "-symbolic";
        GtkWidget* image = gtk_image_new_from_icon_name(name.c_str(), GTK_ICON_SIZE_DIALOG);
        gtk_widget_show(image);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(box), image);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(GTK_WINDOW(box), GDK_WINDOW_TYPE_HINT_DIALOG);
    // Its caption is its title, and what a screen reader announces (GTK
    // would name it after its kind: "Warning").
    const std::string title = utf8_from_ansi(caption);
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());
    atk_object_set_name(gtk_widget_get_accessible(box), title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
    if (mode == BoxMode::task_modal) gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    g_object_ref_sink(box);
    // A window group of its own: the window manager would keep a dialog of
    // the program's group above its other windows, as if the dialog owned
    // the box; without an owner, a press on the dialog brings it forward.
    gtk_widget_realize(box);
    gdk_window_set_group(gtk_widget_get_window(box), gtk_widget_get_window(box));

    bool closed = false;
    auto answered = +[](GtkDialog*, gint, gpointer flag) { *static_cast<bool*>(flag) = true; };
    auto gone = +[](GtkWidget*, gpointer flag) { *static_cast<bool*>(flag) = true; };
    gulong response = g_signal_connect(box, "response", G_CALLBACK(answered), &closed);
    gulong destroyed = g_signal_connect(box, "destroy", G_CALLBACK(gone), &closed);
    gtk_window_present(GTK_WINDOW(box));
    // The box's own loop, which a quit ends too (the dialog was closed while
    // the box was open): the quit stays posted for the loop around it, and
    // the box closes, as MessageBox's loop does.
    while (!closed && !quit_posted_) g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(box, response);
    g_signal_handler_disconnect(box, destroyed);
    gtk_widget_destroy(box);
    g_object_unref(box);
}

}  // namespace bitmora
