// What assistive technology hears of the dialog beyond what GTK says of its
// widgets. A read-only edit is READ_ONLY (GTK says only that it is not
// EDITABLE); a disabled control cannot take the focus and a disabled edit
// cannot be changed, as on Windows; the button that Enter clicks is the
// window's default (gtk_toolkit.cpp, as the dialog manager tells). And the
// structure that a Windows dialog shows only by where its controls stand:
// each group box is a group named by its caption that holds the controls
// its frame holds, and a radio group headed by a text is a group named by
// that text, as the page's fieldsets and radio groups are.
#include "dialog/ansi_text.h"
#include "dialog/gtk/gtk_handles.h"

namespace bitmora {

namespace {

GtkControl* control_of_accessible(AtkObject* accessible) {
    GtkWidget* widget = GTK_IS_ACCESSIBLE(accessible) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
    return widget ? static_cast<GtkControl*>(g_object_get_data(G_OBJECT(widget), "bitmora-control")) : nullptr;
}

// GTK's entries' accessibles, with READ_ONLY for the program's read-only ones.
AtkStateSet* (*entry_states)(AtkObject*) = nullptr;

AtkStateSet* read_only_entry_states(AtkObject* accessible) {
    AtkStateSet* states = entry_states(accessible);
    if (GtkControl* c = control_of_accessible(accessible); c && c->read_only)
        atk_state_set_add_state(states, ATK_STATE_READ_ONLY);
    return states;
}

AtkObject* accessible_of(GtkWidget* widget) { return gtk_widget_get_accessible(widget); }

}  // namespace

void describe_states(GtkControl* c) {
    if (c->type != ControlType::edit) return;
    AtkObjectClass* entries = ATK_OBJECT_GET_CLASS(accessible_of(c->widget));
    if (!entry_states) {
        entry_states = entries->ref_state_set;
        entries->ref_state_set = read_only_entry_states;
    }
}

// A disabled control takes no focus (GTK's arrow keys and AT-SPI's
// grabFocus would give it one), and a disabled edit no text.
void show_enabled(GtkControl* c, bool enabled) {
    gtk_widget_set_sensitive(c->placed, enabled);
    gtk_widget_set_can_focus(c->focus, enabled);
    if (c->type == ControlType::edit) gtk_editable_set_editable(GTK_EDITABLE(c->widget), enabled && !c->read_only);
}

// A GtkFixed for each group, at the rectangle of its group box (which is
// drawn in it) or of its radio buttons, in the group that frames it; then
// each control's parent and the origin it is placed from.
std::vector<GtkWidget*> build_groups(GtkDialogWindow* d, const WindowPlan& plan, std::vector<GtkWidget*>& parents,
                                     std::vector<PixelRect>& origins) {
    const std::size_t count = plan.controls.size();
    std::vector<GtkWidget*> groups(count, nullptr);
    std::vector<PixelRect> rects(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ControlPlan& made = plan.controls[i];
        if (made.type != ControlType::group_box && made.heading < 0) continue;
        const PixelRect& rect = rects[i] = made.type == ControlType::group_box ? made.rect : made.group_rect;
        groups[i] = gtk_fixed_new();
        gtk_widget_set_size_request(groups[i], rect.width, rect.height);
        AtkObject* group = accessible_of(groups[i]);
        atk_object_set_role(group, ATK_ROLE_PANEL);
        const ControlPlan& namer = made.heading >= 0 ? plan.controls[static_cast<std::size_t>(made.heading)] : made;
        atk_object_set_name(group, utf8_from_ansi(namer.text).c_str());
        gtk_widget_show(groups[i]);
    }
    auto place_in = [&](int group, GtkWidget*& parent, PixelRect& origin) {
        parent = d->fixed;
        origin = PixelRect{};
        if (group < 0) return;
        parent = groups[static_cast<std::size_t>(group)];
        origin = rects[static_cast<std::size_t>(group)];
    };
    // Each group stands in the one of its frame; a control in its radio
    // group's, else in its frame's; a group box's frame in its own.
    for (std::size_t i = 0; i < count; ++i) {
        if (!groups[i]) continue;
        GtkWidget* parent = nullptr;
        PixelRect origin;
        place_in(plan.controls[i].frame, parent, origin);
        gtk_fixed_put(GTK_FIXED(parent), groups[i], rects[i].x - origin.x, rects[i].y - origin.y);
    }
    parents.assign(count, d->fixed);
    origins.assign(count, PixelRect{});
    for (std::size_t i = 0; i < count; ++i) {
        const ControlPlan& made = plan.controls[i];
        int group = made.frame;
        if (made.type == ControlType::group_box) group = static_cast<int>(i);
        else if (made.radio_group >= 0 && groups[static_cast<std::size_t>(made.radio_group)]) group = made.radio_group;
        place_in(group, parents[i], origins[i]);
    }
    return groups;
}

// Once the controls are made: the text that names each group names it
// from now on; a heading labels its group; a group box's own frame is
// drawn, but the group holds its caption for it.
void link_groups(GtkDialogWindow* d, const WindowPlan& plan, const std::vector<GtkWidget*>& groups) {
    for (std::size_t i = 0; i < groups.size() && i < d->controls.size(); ++i) {
        if (!groups[i]) continue;
        const ControlPlan& made = plan.controls[i];
        AtkObject* group = accessible_of(groups[i]);
        if (made.heading >= 0) {
            GtkControl* heading = d->controls[static_cast<std::size_t>(made.heading)].get();
            heading->names = groups[i];
            AtkObject* label = accessible_of(heading->widget);
            atk_object_add_relationship(group, ATK_RELATION_LABELLED_BY, label);
            atk_object_add_relationship(label, ATK_RELATION_LABEL_FOR, group);
        } else {
            GtkControl* box = d->controls[i].get();
            box->names = groups[i];
            AtkObject* frame = accessible_of(box->widget);
            atk_object_set_role(frame, ATK_ROLE_REDUNDANT_OBJECT);
            atk_object_set_name(frame, "");
        }
    }
}

void name_group(GtkControl* c, const std::string& text) {
    if (c->names) atk_object_set_name(accessible_of(c->names), text.c_str());
}

}  // namespace bitmora
