#include "app/bitmora_app.h"

#include "app/languages.h"
#include "engine/kinds.h"
#include "engine/operations.h"
#include "resources/resource_ids.h"

namespace bitmora {

DialogRecord main_dialog;
IconHandle caption_icon = nullptr;
IconHandle uk_icon = nullptr;
IconHandle ro_icon = nullptr;

namespace {

QueuedMessage message_record;

void register_handlers(DialogRecord& dialog) {
    set_handler(dialog, IDD_MAIN, dialog_handler);
    set_handler(dialog, IDC_COMPLEMENT, complement_handler);
    for (std::int32_t id : {IDC_VALUE, IDC_ZEROS, IDC_ONES, IDC_FIELD_7_0, IDC_FIELD_15_8, IDC_FIELD_31_16,
                            IDC_FIELD_63_32})
        set_handler(dialog, id, main_handler);
    for (std::int32_t id : {IDC_FIELD_7_0, IDC_FIELD_15_8, IDC_FIELD_31_16, IDC_FIELD_63_32})
        set_handler(dialog, id, bits_focus_handler, EVENT_GAIN_FOCUS);
    for (std::int32_t id : {IDC_KIND_1, IDC_KIND_2, IDC_KIND_4, IDC_KIND_8, IDC_UK, IDC_RO})
        set_handler(dialog, id, main_handler);
}

void write_initial_values(DialogRecord& dialog) {
    set_text(dialog, IDC_LANGUAGE_CODE, language_tables[0].texts[7]);
    set_flag(dialog, IDC_KIND_1, TRUE_VALUE);
    current_kind = 1;
    set_text(dialog, IDC_KIND_LABEL, "Integer(1)");
    set_text(dialog, IDC_RANGE, "-128 ... +127");
    set_text(dialog, IDC_VALUE, "0");
    set_int(dialog, IDC_VALUE, 4, INDEX_TEXT_LENGTH);
    for (const BitField& field : {FIELD_7_0, FIELD_15_8, FIELD_31_16, FIELD_63_32})
        set_int(dialog, field.control, field.width, INDEX_TEXT_LENGTH);
    set_flag(dialog, IDC_FIELD_7_0, TRUE_VALUE, INDEX_ENABLE);
    set_flag(dialog, IDC_FIELD_15_8, current_kind >= 2, INDEX_ENABLE);
    set_flag(dialog, IDC_FIELD_31_16, current_kind >= 4, INDEX_ENABLE);
    set_flag(dialog, IDC_FIELD_63_32, current_kind == 8, INDEX_ENABLE);
    set_text(dialog, IDC_FIELD_7_0, "00000000");
}

bool report_start_failure() {
    window_system().message_box(nullptr, "Error initializing application Bitmora", "Error", MB_OK_BUTTON);
    return false;
}

}  // namespace

void dialog_handler(DialogRecord& dialog, const std::int32_t&, const std::int32_t& event) {
    WindowSystem& ws = window_system();
    if (event == EVENT_INIT) {
        ws.set_caption_icon(dialog.window, caption_icon);
        ws.set_button_image(dialog.window, IDC_UK, uk_icon);
        ws.set_button_image(dialog.window, IDC_RO, ro_icon);
    } else if (event == EVENT_DESTROY) {
        ws.post_quit(0);
    }
}

bool start_bitmora(int show_command) {
    WindowSystem& ws = window_system();
    int small_width = ws.small_icon_width();
    int small_height = ws.small_icon_height();
    caption_icon = ws.load_icon(IDI_NUMBER, small_width, small_height);
    uk_icon = ws.load_icon(IDI_UK, 21, 16);
    ro_icon = ws.load_icon(IDI_RO, 16, 11);

    if (!load_dialog(IDD_MAIN, main_dialog)) return report_start_failure();
    register_handlers(main_dialog);
    build_language_tables();
    write_initial_values(main_dialog);
    if (!show_modeless(main_dialog, show_command)) return report_start_failure();
    return true;
}

int run_message_loop() {
    WindowSystem& ws = window_system();
    while (ws.get_message(message_record)) {
        if (!is_dialog_message(message_record)) ws.translate_and_dispatch(message_record);
    }
    return ws.quit_code(message_record);
}

int bitmora_main(int show_command) {
    if (!start_bitmora(show_command)) return 0;
    int exit_code = run_message_loop();
    unload_dialog(main_dialog);
    return exit_code;
}

}  // namespace bitmora
