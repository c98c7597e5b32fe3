#include "app/languages.h"

#include "app/program_state.h"
#include "engine/fixed_text.h"
#include "resources/resource_ids.h"

namespace bitmora {

LanguageTable language_tables[2];

void build_language_tables() {
    static const char* const texts[2][8] = {
        {"Bitmora", "VALUE", "REPRESENTATION", "Integer KIND", "Integer(n)", "Range", "EXIT", "EN"},
        {"Bitmora", "VALOARE", "REPREZENTARE", "TIP Intreg", "Integer(n)", "Plaja", "IESIRE", "RO"},
    };
    for (int language = 0; language < 2; ++language)
        for (int entry = 0; entry < 8; ++entry)
            language_tables[language].texts[entry] = assign_text(texts[language][entry], LANGUAGE_TEXT_LENGTH);
}

void apply_language(DialogRecord& dialog) {
    const auto& texts = language_tables[english_selected ? 0 : 1].texts;
    set_title(dialog, texts[CAPTION_TEXT]);
    set_text(dialog, IDC_LANGUAGE_CODE, texts[LANGUAGE_CODE_TEXT]);
    set_text(dialog, IDC_VALUE_FRAME, texts[VALUE_FRAME_TEXT]);
    set_text(dialog, IDC_REPRESENTATION_FRAME, texts[REPRESENTATION_FRAME_TEXT]);
    set_text(dialog, IDC_KIND_HEADING, texts[KIND_HEADING_TEXT]);
    set_text(dialog, IDC_KIND_LABEL, texts[KIND_LABEL_TEXT]);
    set_text(dialog, IDC_RANGE_LABEL, texts[RANGE_LABEL_TEXT]);
    set_text(dialog, IDC_EXIT, texts[EXIT_TEXT], INDEX_TITLE);
}

}  // namespace bitmora
