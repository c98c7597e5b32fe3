// Keys that GTK's entry would handle itself: a cut, Ctrl+Backspace, a
// character that a number field refuses. Each reaches the program as one
// change that the dialog manager made (GTK's own deletion and insertion are
// held back), and what the program computes from it shows; a refused
// character leaves the text and its selection as they were. The keys are
// real key events of the keyboard's keycodes through the program's dispatch.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <ostream>
#include <string>
#include <string_view>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "app/side_description.h"
#include "dialog/gtk/gtk_toolkit.h"
#include "dialog/manager/dialog_manager.h"
#include "resources/resource_ids.h"

namespace bitmora {
namespace {

struct EditKey {
    const char* name;
    int id;                  // the edit, which has the focus
    const char* typed;       // typed into it first, its whole text selected
    int anchor, caret;       // then selected
    guint keyval;            // the key pressed
    guint state;             // with these modifiers
    const char* shown;       // what the edit shows then
    int after_anchor, after_caret;
    const char* low_bits;    // what the program shows in bits 7..0
};
void PrintTo(const EditKey& key, std::ostream* out) { *out << key.name; }

// None of these keys has the program open a box; one that opened would wait
// for an answer that no one gives.
class BoxlessToolkit : public GtkToolkit {
public:
    void run_box(std::string_view text, std::string_view, BoxIcon, BoxMode) override {
        ADD_FAILURE() << "a box opened: " << text;
    }
};

class GtkEditKeyTest : public ::testing::TestWithParam<EditKey> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display"; }
    void SetUp() override {
        describe_side(toolkit_);
        install_window_system(&manager_);
        reset_program_state();
        ASSERT_TRUE(start_bitmora(ShowState::normal));
        settle();
    }
    void TearDown() override {
        if (main_dialog.window) close_dialog(main_dialog, CANCEL_ID, 0);
        unload_dialog(main_dialog);
        settle();
        if (toolkit_.quit_posted()) manager_.run_message_loop();
        install_window_system(nullptr);
    }
    static void settle() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
    GtkWidget* widget(int id) { return GtkToolkit::widget(manager_.control(main_dialog.window, id)); }
    std::string text(int id) { return manager_.window_text(manager_.control(main_dialog.window, id)); }
    // A key pressed and released on the dialog's window.
    void press(guint keyval, guint state) {
        GdkWindow* window = gtk_widget_get_window(GtkToolkit::toplevel(main_dialog.window));
        GdkDisplay* display = gdk_window_get_display(window);
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* event = gdk_event_new(type);
            event->key.window = GDK_WINDOW(g_object_ref(window));
            event->key.time = GDK_CURRENT_TIME;
            event->key.state = state;
            event->key.keyval = keyval;
            GdkKeymapKey* keys = nullptr;
            gint count = 0;
            if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) &&
                count > 0)
                event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            g_free(keys);
            gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
            toolkit_.dispatch(event);
            gdk_event_free(event);
            settle();
        }
    }

    BoxlessToolkit toolkit_;
    DialogManager manager_{toolkit_};
};

TEST_P(GtkEditKeyTest, ReachesTheProgramAsOneChange) {
    const EditKey& key = GetParam();
    GtkWidget* edit = widget(key.id);
    gtk_widget_grab_focus(edit);  // as a press on it would
    gtk_editable_select_region(GTK_EDITABLE(edit), 0, -1);
    for (const char* c = key.typed; *c; ++c) press(gdk_unicode_to_keyval(static_cast<gunichar>(*c)), 0);
    gtk_editable_select_region(GTK_EDITABLE(edit), key.anchor, key.caret);
    press(key.keyval, key.state);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(edit)), key.shown);
    int anchor = -1, caret = -1;
    g_object_get(edit, "selection-bound", &anchor, "cursor-position", &caret, nullptr);
    EXPECT_EQ(anchor, key.after_anchor);
    EXPECT_EQ(caret, key.after_caret);
    EXPECT_EQ(text(IDC_FIELD_7_0), key.low_bits);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GtkEditKeyTest,
    ::testing::Values(EditKey{"CutSelection", IDC_VALUE, "-128", 3, 4, GDK_KEY_x, GDK_CONTROL_MASK, "-12", 3, 3, "11110100"},
                      // As in the Windows program's edit, not GTK's entry, which deletes a word.
                      EditKey{"CtrlBackspaceChangesNothing", IDC_VALUE, "-128", 3, 3, GDK_KEY_BackSpace,
                              GDK_CONTROL_MASK, "-128", 3, 3, "10000000"},
                      EditKey{"ShiftDeleteCutsTheSelection", IDC_VALUE, "-128", 1, 3, GDK_KEY_Delete, GDK_SHIFT_MASK,
                              "-8", 1, 1, "11111000"},
                      EditKey{"LetterRefusedKeepsTheSelection", IDC_FIELD_7_0, "101", 2, 0, GDK_KEY_x, 0, "101", 2, 0,
                              "101"}),
    [](const ::testing::TestParamInfo<EditKey>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bitmora
