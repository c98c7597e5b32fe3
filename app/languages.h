// The dialog's two languages.
#pragma once

#include <array>
#include <string>

#include "dialog/dialog.h"

namespace bitmora {

constexpr int LANGUAGE_TEXT_LENGTH = 24;

// The texts of a language, each 24 characters, in this order.
enum LanguageText {
    CAPTION_TEXT,
    VALUE_FRAME_TEXT,
    REPRESENTATION_FRAME_TEXT,
    KIND_HEADING_TEXT,
    KIND_LABEL_TEXT,
    RANGE_LABEL_TEXT,
    EXIT_TEXT,
    LANGUAGE_CODE_TEXT,
};

struct LanguageTable {
    std::array<std::string, 8> texts;
};

extern LanguageTable language_tables[2];  // English, then Romanian

void build_language_tables();
void apply_language(DialogRecord& dialog);

}  // namespace bitmora
