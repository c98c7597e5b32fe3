// The Windows-1252 conversion that the Unicode sides use where a text
// crosses between their toolkit and the layer.
#include <gtest/gtest.h>

#include <string>

#include "dialog/ansi_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace bitmora {
namespace {

struct Conversion {
    const char* utf8;
    const char* ansi;
};

TEST(AnsiText, EachCharacterIsOneByteOrAQuestionMark) {
    const Conversion table[] = {
        {"0101", "0101"},
        {"\xC3\xA9" "0000000", "\xE9" "0000000"},       // é, Latin-1
        {"\xE2\x82\xAC", "\x80"},                       // €, in the code page's 0x80..0x9F
        {"\xC5\xA0\xC5\xBD\xC5\xB8", "\x8A\x8E\x9F"},   // Š Ž Ÿ
        {"\xC4\x83" "1", "a1"},                          // ă: not in the code page, taken for a
        {"\xD0\xB6", "?"},                               // ж: nothing like it in the code page
        {"\xEF\xBC\xA1", "A"},                           // a full-width A
        {"\xF0\x9F\x98\x80", "?"},                       // beyond the basic plane: one character
        {"\xC3", "?"},                                   // a sequence cut short
        {"\xE9" "0", "?0"},                              // a Latin-1 byte that is no UTF-8
        {"\xC0\x80", "??"},                              // an overlong encoding
        {"", ""},
    };
    for (const Conversion& row : table) EXPECT_EQ(ansi_from_utf8(row.utf8), row.ansi) << row.utf8;
}

TEST(AnsiText, EveryByteRoundTrips) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string ansi(1, static_cast<char>(byte));
        EXPECT_EQ(ansi_from_utf8(utf8_from_ansi(ansi)), ansi) << byte;
    }
}

#ifdef _WIN32
// The table is the system's own code page 1252, each way, likenesses
// included, and that is the code page the program's ANSI calls use.
TEST(AnsiText, AgreesWithTheSystemsCodePage) {
    EXPECT_EQ(GetACP(), 1252u);
    for (int byte = 1; byte < 256; ++byte) {
        const char ansi = static_cast<char>(byte);
        wchar_t wide = 0;
        ASSERT_EQ(MultiByteToWideChar(1252, 0, &ansi, 1, &wide, 1), 1);
        EXPECT_EQ(static_cast<char32_t>(wide), unicode_of_ansi(static_cast<unsigned char>(byte))) << byte;
    }
    for (char32_t code = 1; code < 0x10000; ++code) {
        if (code >= 0xD800 && code < 0xE000) continue;
        const wchar_t wide = static_cast<wchar_t>(code);
        char ansi = 0;
        ASSERT_EQ(WideCharToMultiByte(1252, 0, &wide, 1, &ansi, 1, nullptr, nullptr), 1);
        EXPECT_EQ(static_cast<unsigned char>(ansi), ansi_of_unicode(code)) << std::hex << "U+" << static_cast<unsigned>(code);
    }
}
#endif

}  // namespace
}  // namespace bitmora
