// The words a screen reader hears after a change of the bits.
#include "app/announcement.h"

#include <algorithm>

#include "app/field_controls.h"
#include "app/handlers.h"
#include "app/languages.h"
#include "app/program_state.h"
#include "dialog/ansi_text.h"
#include "engine/conversions.h"
#include "engine/fixed_text.h"

namespace bitmora {

namespace {

struct SpokenWords {
    const char* bits;   // before a field's bit numbers
    const char* to;     // between them
    const char* value;  // before the value
};

// Romanian in its own letters: a screen reader's Romanian voice reads
// "biții" as the word it is.
constexpr SpokenWords WORDS[] = {
    {"bits ", " to ", "value: "},
    {"biții de la ", " la ", "valoare: "},
};

const SpokenWords& words_of(SpokenLanguage language) { return WORDS[language == SpokenLanguage::romanian ? 1 : 0]; }

// The dialog's language, as its language code box shows it.
SpokenLanguage dialog_language(DialogRecord& dialog) {
    std::string code;
    get_text(dialog, IDC_LANGUAGE_CODE, code, LANGUAGE_TEXT_LENGTH);
    const std::string_view romanian = trim_text(language_tables[1].texts[LANGUAGE_CODE_TEXT]);
    return !romanian.empty() && trim_text(code) == romanian ? SpokenLanguage::romanian : SpokenLanguage::english;
}

}  // namespace

std::string in_fours(std::string_view bits) {
    bits = trim_text(bits);
    std::string grouped;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (i > 0 && (bits.size() - i) % 4 == 0) grouped += ' ';
        grouped += bits[i];
    }
    return grouped;
}

std::string spoken_bits(const std::vector<SpokenField>& fields, SpokenLanguage language) {
    const SpokenWords& words = words_of(language);
    std::string spoken;
    for (const SpokenField& field : fields) {
        if (!spoken.empty()) spoken += "; ";
        spoken += words.bits + std::to_string(field.high_bit) + words.to + std::to_string(field.low_bit) + ": " +
                  in_fours(field.bits);
    }
    return spoken;
}

std::string spoken_value(std::string_view value, SpokenLanguage language) {
    // Kinds 1, 2 and 4 show a value with a leading blank.
    std::string_view shown = trim_text(value);
    shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
    return words_of(language).value + std::string(shown);
}

void announce_change(DialogRecord& dialog, std::int32_t control) {
    if (!announcements_heard()) return;
    const SpokenLanguage language = dialog_language(dialog);
    if (field_of_control(control)) {
        std::string value;
        get_text(dialog, IDC_VALUE, value, VALUE_TEXT_LENGTH);
        announce(dialog, spoken_value(utf8_from_ansi(value), language));
        return;
    }
    const KindLayout* kind = kind_layout(current_kind);
    if (!kind) return;
    const std::vector<std::string> texts = read_bit_fields(dialog, *kind);
    std::vector<std::string> shown;
    std::vector<SpokenField> fields;
    for (const std::string& text : texts) shown.push_back(utf8_from_ansi(text));
    for (int i = 0; i < kind->field_count(); ++i) {
        const BitFieldLayout& field = kind->begin()[i];
        fields.push_back({field.high_bit, field.low_bit, shown[static_cast<std::size_t>(i)]});
    }
    announce(dialog, spoken_bits(fields, language));
}

}  // namespace bitmora
