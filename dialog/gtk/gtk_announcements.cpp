// What a screen reader hears of the GTK side beyond its controls: the
// dialog's language, and what the program announces once the dialog is idle.
//
// ATK marks no name with a language; the closest it has is each
// accessible's locale (AT-SPI's Locale), which every accessible of the
// dialog's window gives as the dialog's language. An announcement goes out
// as ATK's notification where ATK has it (2.50 on); before that ATK has an
// announcement signal that screen readers of its time (Orca 43) do not
// hear, so it goes out as that and as the description of the control that
// has the focus, which they read out when it changes.
#include <map>

#include "dialog/gtk/gtk_handles.h"

namespace bitmora {

namespace {

constexpr gint LIVE_POLITE = 1;  // AtkLive's ATK_LIVE_POLITE (ATK 2.50)
constexpr const char* LOCALE_KEY = "bitmora-locale";

// GTK's own locale of each accessible class whose locale is now ours.
using LocaleOf = const gchar* (*)(AtkObject*);
std::map<GType, LocaleOf>& gtk_locales() {
    static std::map<GType, LocaleOf> locales;
    return locales;
}

const gchar* marked_locale(AtkObject* object) {
    if (auto* tag = static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), LOCALE_KEY))) return tag;
    for (GType type = G_OBJECT_TYPE(object); type; type = g_type_parent(type))
        if (auto own = gtk_locales().find(type); own != gtk_locales().end()) return own->second ? own->second(object) : nullptr;
    return nullptr;
}

void mark(GtkWidget* widget, const std::string& tag) {
    if (!widget) return;
    AtkObject* object = gtk_widget_get_accessible(widget);
    AtkObjectClass* kind = ATK_OBJECT_GET_CLASS(object);
    if (kind->get_object_locale != marked_locale) {
        gtk_locales()[G_OBJECT_TYPE(object)] = kind->get_object_locale;
        kind->get_object_locale = marked_locale;
    }
    g_object_set_data_full(G_OBJECT(object), LOCALE_KEY, g_strdup(tag.c_str()), g_free);
}

// The description that held an announcement goes once the focus leaves it.
void forget_description(GtkDialogWindow* d) {
    if (d->described) atk_object_set_description(d->described, "");
    d->described = nullptr;
}

void on_set_focus(GtkWindow*, GtkWidget* widget, gpointer data) {
    auto* d = static_cast<GtkDialogWindow*>(data);
    if (d->described && (!widget || gtk_widget_get_accessible(widget) != d->described)) forget_description(d);
}

gboolean on_idle_timer(gpointer data) {
    auto* d = static_cast<GtkDialogWindow*>(data);
    d->idle_timer = 0;
    if (d->alive) d->manager->idle_elapsed(d->window);
    return G_SOURCE_REMOVE;
}

}  // namespace

void mark_language(GtkDialogWindow* d, const std::string& tag) {
    mark(d->toplevel, tag);
    mark(d->fixed, tag);
    for (auto& c : d->controls) {
        mark(c->placed, tag);
        mark(c->focus, tag);
        mark(c->widget, tag);
    }
}

void start_idle_timer(GtkDialogWindow* d, int milliseconds) {
    if (d->idle_timer) g_source_remove(d->idle_timer);
    d->idle_timer = g_timeout_add(static_cast<guint>(milliseconds), on_idle_timer, d);
}

void announce_on(GtkDialogWindow* d, GtkControl* focus, const std::string& text) {
    AtkObject* target = gtk_widget_get_accessible(focus ? focus->focus : d->toplevel);
    if (g_signal_lookup("notification", ATK_TYPE_OBJECT)) {
        g_signal_emit_by_name(target, "notification", text.c_str(), LIVE_POLITE);
        return;
    }
    if (g_signal_lookup("announcement", ATK_TYPE_OBJECT)) g_signal_emit_by_name(target, "announcement", text.c_str());
    if (d->described != target) forget_description(d);
    atk_object_set_description(target, text.c_str());
    d->described = target;
}

void prepare_announcements(GtkDialogWindow* d) {
    g_signal_connect(d->toplevel, "set-focus", G_CALLBACK(on_set_focus), d);
}

void end_announcements(GtkDialogWindow* d) {
    if (d->idle_timer) g_source_remove(d->idle_timer);
    d->idle_timer = 0;
    d->described = nullptr;
}

}  // namespace bitmora
