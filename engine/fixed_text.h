// Texts of fixed length: stored blank-padded on the right or cut, compared
// as if the shorter were padded with blanks.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace bitmora {

std::string assign_text(std::string_view source, int length);
std::string concat_texts(std::initializer_list<std::string_view> parts, int length);
bool texts_equal(std::string_view a, std::string_view b);
std::string_view trim_text(std::string_view text);  // the length is the view's size
std::string adjust_left(std::string_view text);

}  // namespace bitmora
