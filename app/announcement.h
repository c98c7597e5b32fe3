// What a screen reader hears once the user has changed the bits: the new
// bit fields, or the new value after an edit of the bits, in the dialog's
// language, the bits in groups of four so that they are read as digits and
// not as one number. The words are composed here once; each side only
// delivers them (the Windows program says nothing of its own).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/dialog.h"

namespace bitmora {

enum class SpokenLanguage { english, romanian };

// A field's bit text in groups of four, counted from its least significant
// bit: "11111110" is "1111 1110", "101010" is "10 1010". Trailing blanks go.
std::string in_fours(std::string_view bits);

struct SpokenField {
    int high_bit;
    int low_bit;
    std::string_view bits;
};
// "bits 15 to 8: 1111 1111; bits 7 to 0: 1111 1110", most significant first.
std::string spoken_bits(const std::vector<SpokenField>& fields, SpokenLanguage language);
// "value: -2".
std::string spoken_value(std::string_view value, SpokenLanguage language);

// After the user's change through `control` (the value field, a bit field,
// a fill, the complement, a kind or a language button): what the dialog
// now shows of it, handed to the window system to be said once the dialog
// is idle (a later one replaces it).
void announce_change(DialogRecord& dialog, std::int32_t control);

}  // namespace bitmora
