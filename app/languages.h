// The dialog's two languages.
#pragma once

#include <array>
#include <string>

#include "dialog/dialog.h"

namespace bitmora {

constexpr int LANGUAGE_TEXT_LENGTH = 24;

// Caption, the two frames, the kind heading, the kind label, the range
// label, the Exit button and the language code; each 24 characters.
struct LanguageTable {
    std::array<std::string, 8> texts;
};

extern LanguageTable language_tables[2];  // English, then Romanian

void build_language_tables();
void apply_language(DialogRecord& dialog);

}  // namespace bitmora
