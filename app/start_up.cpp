// Start-up in its order, the dialog's own handler, and the run until the
// dialog has ended.
#include "app/bitmora_app.h"
#include "app/field_controls.h"
#include "app/handlers.h"
#include "app/languages.h"
#include "app/program_state.h"

namespace bitmora {

namespace {

void register_handlers(DialogRecord& dialog) {
    set_handler(dialog, IDD_MAIN, dialog_handler);
    set_handler(dialog, IDC_COMPLEMENT, complement_handler);
    for (std::int32_t id : {IDC_VALUE, IDC_ZEROS, IDC_ONES}) set_handler(dialog, id, main_handler);
    for (const FieldControl& field : FIELD_CONTROLS) {
        set_handler(dialog, field.control, main_handler);
        set_handler(dialog, field.control, bits_focus_handler, EVENT_GAIN_FOCUS);
    }
    for (std::int32_t id : {IDC_KIND_1, IDC_KIND_2, IDC_KIND_4, IDC_KIND_8, IDC_UK, IDC_RO})
        set_handler(dialog, id, main_handler);
}

void write_initial_values(DialogRecord& dialog) {
    set_text(dialog, IDC_LANGUAGE_CODE, language_tables[0].texts[LANGUAGE_CODE_TEXT]);
    set_flag(dialog, IDC_KIND_1, TRUE_VALUE);
    current_kind = 1;
    const KindTexts& first = texts_of_kind(current_kind);
    set_text(dialog, IDC_KIND_LABEL, first.label);
    set_text(dialog, IDC_RANGE, first.range);
    set_text(dialog, IDC_VALUE, "0");
    set_int(dialog, IDC_VALUE, first.value_length, INDEX_TEXT_LENGTH);
    // Every field gets its width in blanks; those of the kind are enabled.
    for (int i = BIT_FIELD_COUNT; i-- > 0;)
        set_int(dialog, control_of(BIT_FIELDS[i].field), BIT_FIELDS[i].width, INDEX_TEXT_LENGTH);
    set_flag(dialog, IDC_FIELD_7_0, TRUE_VALUE, INDEX_ENABLE);
    enable_fields_of_kind(dialog, current_kind);
    set_text(dialog, IDC_FIELD_7_0, "00000000");
}

bool report_start_failure() {
    message_box("Error initializing application Bitmora", "Error", BoxIcon::none);
    return false;
}

}  // namespace

void dialog_handler(DialogRecord& dialog, const std::int32_t&, const std::int32_t& event) {
    if (event == EVENT_INIT) {
        set_caption_icon(dialog, caption_icon);
        set_button_image(dialog, IDC_UK, uk_icon);
        set_button_image(dialog, IDC_RO, ro_icon);
    } else if (event == EVENT_DESTROY) {
        post_quit(0);
    }
}

bool start_bitmora(ShowState show_state) {
    int small_width = small_icon_width();
    int small_height = small_icon_height();
    caption_icon = load_icon(IDI_NUMBER, small_width, small_height);
    uk_icon = load_icon(IDI_UK, 21, 16);
    ro_icon = load_icon(IDI_RO, 16, 11);

    if (!load_dialog(IDD_MAIN, main_dialog)) return report_start_failure();
    register_handlers(main_dialog);
    build_language_tables();
    write_initial_values(main_dialog);
    if (!show_modeless(main_dialog, show_state)) return report_start_failure();
    return true;
}

int bitmora_main(ShowState show_state) {
    if (!start_bitmora(show_state)) return 0;
    int exit_code = run_message_loop();
    unload_dialog(main_dialog);
    return exit_code;
}

}  // namespace bitmora
