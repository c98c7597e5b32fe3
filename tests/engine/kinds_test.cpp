// The integer kinds and the layout of their bits over the four bit fields.
#include "engine/kinds.h"

#include "engine/conversions.h"
#include "kind_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bitmora {
namespace {

std::vector<int> controls_of_kind(IntegerKind kind) {
    std::vector<int> controls;
    for (const BitField& field : fields_of_kind(kind)) {
        controls.push_back(field.control);
    }
    return controls;
}

TEST(Kinds, StartUpStateIsKindOneWithAllValuesZero) {
    EXPECT_EQ(current_kind, 1);
    EXPECT_EQ(kind1_value, 0);
    EXPECT_EQ(kind2_value, 0);
    EXPECT_EQ(kind4_value, 0);
    EXPECT_EQ(kind8_value, 0);
}

TEST(Kinds, OnlyOneTwoFourAndEightBytesAreKinds) {
    for (IntegerKind kind : {1, 2, 4, 8}) {
        EXPECT_TRUE(is_integer_kind(kind)) << kind;
    }
    for (IntegerKind kind : {-1, 0, 3, 5, 6, 7, 16, 64}) {
        EXPECT_FALSE(is_integer_kind(kind)) << kind;
        EXPECT_TRUE(fields_of_kind(kind).empty()) << kind;
    }
}

TEST(Kinds, FieldsOfKindMostSignificantFirst) {
    EXPECT_EQ(controls_of_kind(1), (std::vector<int>{1012}));
    EXPECT_EQ(controls_of_kind(2), (std::vector<int>{1010, 1012}));
    EXPECT_EQ(controls_of_kind(4), (std::vector<int>{1013, 1010, 1012}));
    EXPECT_EQ(controls_of_kind(8), (std::vector<int>{1014, 1013, 1010, 1012}));
}

TEST(Kinds, FieldsCoverTheKindsBitsWithoutGapOrOverlap) {
    for (IntegerKind kind : {1, 2, 4, 8}) {
        int next_high_bit = bits_of_kind(kind) - 1;
        for (const BitField& field : fields_of_kind(kind)) {
            EXPECT_EQ(field.high_bit, next_high_bit) << "kind " << kind << " field " << field.control;
            next_high_bit -= field.width;
        }
        EXPECT_EQ(next_high_bit, -1) << "kind " << kind;
    }
}

TEST(SplitBitText, GivesEachFieldItsPieceFromTheLeft) {
    struct Case {
        IntegerKind kind;
        std::string bit_text;
        std::vector<std::string> pieces;
    };
    const std::string ones32(32, '1');
    const Case cases[] = {
        {1, "01111111", {"01111111"}},
        {2, "1000000000000001", {"10000000", "00000001"}},
        {4, "0111111111111111" "11111111" "11111110", {"0111111111111111", "11111111", "11111110"}},
        // Kind 8, the value -2.
        {8, write_binary_text<std::int64_t>(-2), {ones32, std::string(16, '1'), "11111111", "11111110"}},
        {8, "1" + std::string(63, '0'), {"1" + std::string(31, '0'), std::string(16, '0'), "00000000", "00000000"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_bit_text(c.kind, c.bit_text), c.pieces) << "kind " << c.kind << " " << c.bit_text;
    }
}

TEST(JoinBitFields, TakesEachFieldAsExactlyItsWidth) {
    struct Case {
        IntegerKind kind;
        std::vector<std::string> field_texts;
        std::string bit_text;
    };
    const Case cases[] = {
        {1, {"00000101"}, "00000101"},
        {2, {"10000000", "00000001"}, "1000000000000001"},
        // A field cut short by typing joins padded with blanks ...
        {1, {"101"}, "101     "},
        {2, {"1", "00000001"}, "1       00000001"},
        {4, {"", "11111111", "0"}, std::string(16, ' ') + "11111111" + "0       "},
        // ... and one that is too long is cut to its width.
        {2, {"111111111", "0"}, "11111111" "0       "},
        {8, {std::string(33, '1'), "0", "", "1"},
         std::string(32, '1') + "0" + std::string(15, ' ') + std::string(8, ' ') + "1       "},
    };
    for (const Case& c : cases) {
        const std::string joined = join_bit_fields(c.kind, c.field_texts);
        EXPECT_EQ(joined, c.bit_text) << "kind " << c.kind;
        EXPECT_EQ(joined.size(), static_cast<std::size_t>(bits_of_kind(c.kind)));
    }
}

TEST(JoinBitFields, ShortFieldsAreReadRightAligned) {
    // What the bits-to-value step makes of fields the user shortened.
    EXPECT_EQ(read_binary_text<std::int8_t>(join_bit_fields(1, {"101"})), 5);
    EXPECT_EQ(read_binary_text<std::int16_t>(join_bit_fields(2, {"10000000", "00000001"})), -32767);
    EXPECT_EQ(read_binary_text<std::int16_t>(join_bit_fields(2, {"1", "00000001"})), 257);
}

template <typename Int>
void expect_split_then_join_gives_the_bit_text_back() {
    const IntegerKind kind = static_cast<IntegerKind>(sizeof(Int));
    for (Int value : test::values_of_kind<Int>(20000)) {
        const std::string bit_text = write_binary_text(value);
        const std::vector<std::string> pieces = split_bit_text(kind, bit_text);
        ASSERT_EQ(join_bit_fields(kind, pieces), bit_text) << "kind " << kind << " value " << +value;
    }
}

TEST(SplitBitText, JoiningThePiecesGivesTheBitTextBack) {
    expect_split_then_join_gives_the_bit_text_back<std::int8_t>();
    expect_split_then_join_gives_the_bit_text_back<std::int16_t>();
    expect_split_then_join_gives_the_bit_text_back<std::int32_t>();
    expect_split_then_join_gives_the_bit_text_back<std::int64_t>();
}

TEST(FillPatterns, AreSixteenZerosOnesOrBlanks) {
    EXPECT_EQ(ZEROS_16, std::string(16, '0'));
    EXPECT_EQ(ONES_16, std::string(16, '1'));
    EXPECT_EQ(BLANKS_16, std::string(16, ' '));
}

TEST(FillPatterns, StretchToEachFieldWidth) {
    struct Case {
        std::string_view pattern;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {ZEROS_16, 8, std::string(8, '0')},
        {ONES_16, 8, std::string(8, '1')},
        {ONES_16, 16, std::string(16, '1')},
        {ZEROS_16, 32, std::string(32, '0')},
        {BLANKS_16, 32, std::string(32, ' ')},
        // A pattern is joined to itself, not padded, for the 32-bit field.
        {"0123456789abcdef", 32, "0123456789abcdef0123456789abcdef"},
        {"0123456789abcdef", 8, "01234567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fill_of_width(c.pattern, c.width), c.expected) << c.pattern << " to " << c.width;
    }
}

}  // namespace
}  // namespace bitmora
