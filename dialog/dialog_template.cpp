/*
 * Decodes the bytes of a dialog template, in its standard or extended layout, into a
 * DialogTemplate and sorts controls into the kinds the dialog layer handles. parse_dialog_template
 * pulls the fields in their stored order through one TemplateReader, whose position and failure
 * state carry across all reads. A read past the end makes every later read fail too, so one check
 * at the end covers the header and the controls. control_kind relies on the lower-case class names
 * produced during parsing.
 */
#include "dialog/dialog_template.h"

namespace bitmora {

namespace {

constexpr std::uint32_t DS_SETFONT = 0x40;

// A bounds-checked reader over the template's little-endian words.
class TemplateReader {
public:
    TemplateReader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    bool ok() const { return ok_; }

    std::uint32_t word() {
        if (!need(2)) return 0;
        std::uint32_t value = bytes_[at_] | (bytes_[at_ + 1] << 8);
        at_ += 2;
        return value;
    }
    std::uint32_t dword() {
        // The low half is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated. The words 0x0009 and 0x5001 give 0x50010009.
        std::uint32_t low = word();
        return low | (word() << 16);
    }
    // Restores the sign: the word 0xFFFF becomes -1, so coordinates can be negative.
    int short_value() { return static_cast<std::int16_t>(word()); }
    std::uint32_t byte() {
        if (!need(1)) return 0;
        return bytes_[at_++];
    }
    void align_dword() {
        // Rounds up relative to the start of the template: 18 becomes 20, and 20 stays. The limit
        // below keeps the position from passing the end, which the subtraction in need depends on.
        at_ = (at_ + 3) & ~std::size_t{3};
        if (at_ > size_) at_ = size_;
    }
    void skip(std::size_t count) {
        if (need(count)) at_ += count;
    }

    // A zero-terminated UTF-16 string, narrowed ('?' for what is not ASCII).
    std::string string() {
        std::string text;
        for (;;) {
            std::uint32_t unit = word();
            if (!ok_ || unit == 0) return text;
            text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        }
    }
    // A string or an ordinal (0xFFFF, then the number); none is an empty string.
    std::string string_or_ordinal(std::uint32_t& ordinal) {
        ordinal = 0;
        if (!need(2)) return {};
        // Only looks at the word without consuming it, since string has to read it again as its
        // first character. Callers take a nonzero ordinal as the sign that a number was stored.
        std::uint32_t first = bytes_[at_] | (bytes_[at_ + 1] << 8);
        if (first == 0xFFFF) {
            at_ += 2;
            ordinal = word();
            return {};
        }
        return string();
    }

private:
    bool need(std::size_t count) {
        // Compares with the bytes that remain instead of adding to the position, so a huge count
        // cannot overflow. It relies on the position never exceeding the size.
        if (!ok_ || size_ - at_ < count) ok_ = false;
        return ok_;
    }

    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::string ordinal_text(std::uint32_t ordinal) {
    std::string digits;
    // Builds the digits from the right: 107 gives "7", "07", then "107". Testing at the end lets 0
    // still yield "#0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + ordinal % 10));
        ordinal /= 10;
    } while (ordinal);
    return "#" + digits;
}

std::string class_of_ordinal(std::uint32_t ordinal) {
    switch (ordinal) {
        case 0x80: return "button";
        case 0x81: return "edit";
        case 0x82: return "static";
        case 0x83: return "listbox";
        case 0x84: return "scrollbar";
        case 0x85: return "combobox";
        default: return ordinal_text(ordinal);
    }
}

std::string lower_case(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool parse_dialog_template(const unsigned char* bytes, std::size_t size, DialogTemplate& result) {
    TemplateReader in(bytes, size);
    DialogTemplate dialog;
    std::uint32_t first = in.word();
    std::uint32_t second = in.word();
    // These two words mark the extended layout. In the standard layout the same four bytes are the
    // style, which is why they are joined again below.
    dialog.extended = first == 1 && second == 0xFFFF;
    if (dialog.extended) {
        in.dword();  // help id
        dialog.ex_style = in.dword();
        dialog.style = in.dword();
    } else {
        dialog.style = first | (second << 16);
        dialog.ex_style = in.dword();
    }
    std::uint32_t count = in.word();
    dialog.x = in.short_value();
    dialog.y = in.short_value();
    dialog.width = in.short_value();
    dialog.height = in.short_value();
    std::uint32_t ordinal = 0;
    in.string_or_ordinal(ordinal);  // menu
    in.string_or_ordinal(ordinal);  // window class
    dialog.caption = in.string();
    // The font fields are present only with this style bit. Reading them without it would shift
    // everything that follows.
    if (dialog.style & DS_SETFONT) {
        dialog.point_size = static_cast<int>(in.word());
        if (dialog.extended) {
            dialog.font_weight = static_cast<int>(in.word());
            dialog.italic = in.byte() != 0;
            dialog.charset = static_cast<int>(in.byte());
        }
        dialog.font = in.string();
    }
    // The count comes from the data, so the reader's state also ends the loop; a large count in a
    // short template stops at the first failed control.
    for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        // Each control starts on a four-byte boundary, while the strings before it can end on any
        // even offset.
        in.align_dword();
        TemplateControl control;
        if (dialog.extended) {
            in.dword();  // help id
            control.ex_style = in.dword();
            control.style = in.dword();
        } else {
            control.style = in.dword();
            control.ex_style = in.dword();
        }
        control.x = in.short_value();
        control.y = in.short_value();
        control.width = in.short_value();
        control.height = in.short_value();
        // The extended layout stores the id in four bytes, the standard one in two. The short form
        // is sign-extended, so 0xFFFF becomes -1 in both the id and later lookups.
        control.id = dialog.extended ? static_cast<std::int32_t>(in.dword()) : in.short_value();
        std::string class_name = in.string_or_ordinal(ordinal);
        control.class_name = ordinal ? class_of_ordinal(ordinal) : lower_case(class_name);
        control.text = in.string_or_ordinal(ordinal);
        if (ordinal) control.text = ordinal_text(ordinal);
        in.skip(in.word());  // creation data
        dialog.controls.push_back(control);
    }
    if (!in.ok()) return false;
    // Assigned only after a complete parse, so on failure the caller's object keeps its old
    // content.
    result = dialog;
    return true;
}

ControlKind control_kind(const TemplateControl& control) {
    if (control.class_name == "static") return ControlKind::static_text;
    if (control.class_name == "edit") return ControlKind::edit_box;
    if (control.class_name != "button") return ControlKind::other;
    // The button type sits in the low four bits: style 0x50010009 leaves 0x9, a radio button.
    // Types not listed, such as check boxes, become other, which the dialog layer neither reads
    // nor writes.
    switch (control.style & BUTTON_TYPE_MASK) {
        case BUTTON_PUSH:
        case BUTTON_DEFAULT_PUSH: return ControlKind::push_button;
        case BUTTON_GROUP_BOX: return ControlKind::group_box;
        case BUTTON_AUTO_RADIO: return ControlKind::radio_button;
        default: return ControlKind::other;
    }
}

}  // namespace bitmora
