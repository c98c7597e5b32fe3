// What a window system without the program's resources needs to know of
// Bitmora beyond the template: the file of each icon, and a name for each
// control that shows no label of its own (screen readers announce it; the
// dialog shows no more text than on Windows).
#pragma once

#include <cstdint>

#include "resources/resource_ids.h"

namespace bitmora {

struct IconFile {
    std::int32_t id;
    const char* file;  // in the icons folder of the program or the page
};

inline constexpr IconFile ICON_FILES[] = {{IDI_NUMBER, "number.ico"}, {IDI_UK, "uk.ico"}, {IDI_RO, "ro.ico"}};

// The name in each of the dialog's languages, each marked with its
// language's tag (the dialog's language code in lower case), for the
// screen reader to speak in that language's voice.
struct ControlName {
    std::int32_t id;
    const char* english;
    const char* romanian;  // UTF-8
};

inline constexpr ControlName CONTROL_NAMES[] = {
    {IDC_VALUE, "value", "valoare"},
    {IDC_FIELD_63_32, "bits 63..32", "biții 63..32"},
    {IDC_FIELD_31_16, "bits 31..16", "biții 31..16"},
    {IDC_FIELD_15_8, "bits 15..8", "biții 15..8"},
    {IDC_FIELD_7_0, "bits 7..0", "biții 7..0"},
    {IDC_RANGE, "range", "plajă"},
    {IDC_LANGUAGE_CODE, "language", "limbă"},
    {IDC_UK, "English", "engleză"},
    {IDC_RO, "Romanian", "română"},
};
inline constexpr const char* ENGLISH_TAG = "en";
inline constexpr const char* ROMANIAN_TAG = "ro";

// The control that shows the dialog's language as its code ("EN", "RO"),
// for a side that tells assistive technology which language the texts are in.
inline constexpr std::int32_t LANGUAGE_CODE_CONTROL = IDC_LANGUAGE_CODE;

// Hands both to a side that takes them (add_icon, name_control).
template <typename Side>
void describe_side(Side& side) {
    for (const IconFile& icon : ICON_FILES) side.add_icon(icon.id, icon.file);
    for (const ControlName& control : CONTROL_NAMES) {
        side.name_control(control.id, ENGLISH_TAG, control.english);
        side.name_control(control.id, ROMANIAN_TAG, control.romanian);
    }
}

}  // namespace bitmora
