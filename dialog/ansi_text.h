// The Windows program's texts are ANSI: one byte per character in the
// Windows-1252 code page; a character that the code page cannot hold
// arrives as the letter Windows takes for its nearest likeness ("ă" as
// "a"), or as '?' where there is none ("ж"). The sides whose toolkits speak Unicode convert here, where
// a text crosses between their toolkit and the layer, so every side hands
// the program the bytes that the Windows program receives.
#pragma once

#include <string>
#include <string_view>

namespace bitmora {

// UTF-8 to Windows-1252; a character outside the code page becomes its
// nearest likeness or '?', and so does a byte that starts no valid UTF-8
// sequence ('?').
std::string ansi_from_utf8(std::string_view text);
// Windows-1252 to UTF-8; the five bytes that the code page leaves undefined
// stand for the control characters of the same number, as Windows maps them.
std::string utf8_from_ansi(std::string_view text);

// The Unicode code point of one Windows-1252 byte, and the byte of a code
// point (its likeness, or '?', for one the code page cannot hold).
char32_t unicode_of_ansi(unsigned char byte);
unsigned char ansi_of_unicode(char32_t code);

}  // namespace bitmora
