// The fixed-length text rules: storing pads or cuts, comparing ignores
// trailing blanks, trimming and left adjustment keep track of blanks.
#include "engine/fixed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace bitmora {
namespace {

TEST(AssignText, PadsWithBlanksOrCutsToTheLength) {
    struct Case {
        std::string_view source;
        int length;
        std::string expected;
    };
    // A length of zero or less gives an empty text, so "abc" into -1 is "". A source that is too
    // long loses its right end, and a short one is filled there: "ab " into 5 ends in three
    // blanks, one of its own and two added.
    const Case cases[] = {
        {"abc", 5, "abc  "},
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"", 4, "    "},
        {"abc", 0, ""},
        {"abc", -1, ""},
        {"ab ", 5, "ab   "},  // blanks of the source are kept as they are
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assign_text(c.source, c.length), c.expected)
            << "source \"" << c.source << "\" into " << c.length;
    }
}

TEST(ConcatTexts, JoinsInOrderThenPadsOrCuts) {
    EXPECT_EQ(concat_texts({"10", "01", "1"}, 8), "10011   ");
    EXPECT_EQ(concat_texts({"1111", "0000"}, 6), "111100");
    EXPECT_EQ(concat_texts({"", ""}, 2), "  ");
    EXPECT_EQ(concat_texts({}, 3), "   ");
    // Blanks inside the parts stay where they are.
    EXPECT_EQ(concat_texts({"1 ", " 0"}, 4), "1  0");
}

TEST(ConcatTexts, ADestinationMayBeOneOfItsParts) {
    std::string field = "0101";
    // Both parts must be read before field takes its new text: 0101 taken twice fills the 8
    // characters exactly, so a part overwritten too early would show in the result.
    field = concat_texts({field, field}, 8);
    EXPECT_EQ(field, "01010101");
}

TEST(TextsEqual, TrailingBlanksNeverMatter) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    const Case cases[] = {
        {" ", "", true},
        {"0", "0   ", true},
        {"", "", true},
        {"    ", "", true},
        {"01", "01", true},
        {"0", "1", false},
        {"0", "00", false},
        {" 0", "0", false},  // leading blanks do matter
        {"0 1", "0", false},
        {"0\t", "0", false},  // only a blank pads
    };
    // Each pair is compared in both orders, because the shorter text may stand on either side and
    // the answer must not depend on which one it is.
    for (const Case& c : cases) {
        EXPECT_EQ(texts_equal(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(texts_equal(c.b, c.a), c.equal) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST(TrimText, DropsOnlyTrailingBlanks) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"ab  ", "ab"},
        {"    ", ""},
        {"", ""},
        {"  ab", "  ab"},
        {"a b ", "a b"},
        {"ab\t", "ab\t"},
    };
    for (const Case& c : cases) {
        // A string_view owns no characters, so the result must point at something that outlives
        // the call; the literals in the table do.
        const std::string_view trimmed = trim_text(c.text);
        EXPECT_EQ(trimmed, c.trimmed) << '"' << c.text << '"';
        EXPECT_EQ(trimmed.size(), c.trimmed.size()) << '"' << c.text << '"';
    }
}

TEST(AdjustLeft, MovesLeadingBlanksToTheEndKeepingTheLength) {
    struct Case {
        std::string_view text;
        std::string_view adjusted;
    };
    // The length holds because n leading blanks come back as n trailing ones: the second text has
    // 21 characters, with its one blank first before the call and last after it.
    const Case cases[] = {
        {"  ab", "ab  "},
        {" -9223372036854775807", "-9223372036854775807 "},
        {"ab", "ab"},
        {"a  b", "a  b"},  // inner blanks stay
        {"   ", "   "},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(adjust_left(c.text), c.adjusted) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace bitmora
