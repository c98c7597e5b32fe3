#include "dialog/ansi_text.h"

namespace bitmora {

namespace {

// Bytes 0x80..0x9F; the rest of the code page is Latin-1. 0 marks the five
// bytes with no character, which Windows maps to the C1 control of the same number.
constexpr char16_t HIGH_CONTROLS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr unsigned char UNMAPPABLE = '?';

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point that starts at `at` and the length of its sequence; an
// invalid sequence is one byte standing for no character (-1).
char32_t next_code_point(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t count = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) count = 1, code = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) count = 2, code = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) count = 3, code = lead & 0x07, least = 0x10000;
    else return static_cast<char32_t>(-1);
    if (at + count >= text.size()) return static_cast<char32_t>(-1);
    for (std::size_t i = 1; i <= count; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return static_cast<char32_t>(-1);
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return static_cast<char32_t>(-1);
    length = count + 1;
    return code;
}

}  // namespace

char32_t unicode_of_ansi(unsigned char byte) {
    if (byte < 0x80 || byte > 0x9F) return byte;
    const char16_t mapped = HIGH_CONTROLS[byte - 0x80];
    return mapped ? mapped : byte;
}

unsigned char ansi_of_unicode(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
    for (unsigned i = 0; i < 32; ++i)
        if (unicode_of_ansi(static_cast<unsigned char>(0x80 + i)) == code) return static_cast<unsigned char>(0x80 + i);
    return UNMAPPABLE;
}

std::string ansi_from_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        out += static_cast<char>(ansi_of_unicode(next_code_point(text, at, length)));
    return out;
}

std::string utf8_from_ansi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) append_utf8(out, unicode_of_ansi(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace bitmora
