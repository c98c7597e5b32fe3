// Texts of fixed length. Every text the engine keeps has a declared length:
// storing pads with blanks on the right or cuts, and comparing treats the
// shorter text as if it were padded with blanks.
#include "engine/fixed_text.h"

#include <cstddef>

namespace bitmora {

std::string assign_text(std::string_view source, int length) {
    if (length <= 0) {
        return std::string();
    }
    const std::size_t size = static_cast<std::size_t>(length);
    std::string result(source.substr(0, size));
    result.resize(size, ' ');
    return result;
}

std::string concat_texts(std::initializer_list<std::string_view> parts, int length) {
    // The join is built apart from the destination, so a part may be a view
    // of the text the result will replace.
    std::string joined;
    for (std::string_view part : parts) {
        joined.append(part);
    }
    return assign_text(joined, length);
}

bool texts_equal(std::string_view a, std::string_view b) {
    const std::string_view& shorter = a.size() < b.size() ? a : b;
    const std::string_view& longer = a.size() < b.size() ? b : a;
    if (longer.compare(0, shorter.size(), shorter) != 0) {
        return false;
    }
    for (std::size_t i = shorter.size(); i < longer.size(); ++i) {
        if (longer[i] != ' ') {
            return false;
        }
    }
    return true;
}

std::string_view trim_text(std::string_view text) {
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ') {
        --length;
    }
    return text.substr(0, length);
}

std::string adjust_left(std::string_view text) {
    std::size_t leading = 0;
    while (leading < text.size() && text[leading] == ' ') {
        ++leading;
    }
    std::string result(text.substr(leading));
    result.append(leading, ' ');
    return result;
}

}  // namespace bitmora
