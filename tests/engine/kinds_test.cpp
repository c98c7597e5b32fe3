// The integer kinds and the layout of their bits over the four bit fields.
#include "engine/kinds.h"

#include "engine/conversions.h"
#include "kind_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bitmora {
namespace {

std::vector<BitField> fields_of(IntegerKind kind) {
    std::vector<BitField> fields;
    // The layout pointer is null for a number that is no kind, and the vector then stays empty.
    // Otherwise the fields keep the layout's own order, which the order test below depends on.
    if (const KindLayout* layout = kind_layout(kind))
        for (const BitFieldLayout& field : *layout) fields.push_back(field.field);
    return fields;
}

TEST(Kinds, OnlyOneTwoFourAndEightBytesAreKinds) {
    for (IntegerKind kind : {1, 2, 4, 8}) {
        EXPECT_TRUE(is_integer_kind(kind)) << kind;
        EXPECT_EQ(kind_layout(kind)->bits, bits_of_kind(kind));
    }
    // A number that is no kind gets an empty or false answer from each of these queries, so a
    // caller can ask before it has checked the kind.
    for (IntegerKind kind : {-1, 0, 3, 5, 6, 7, 16, 64}) {
        EXPECT_FALSE(is_integer_kind(kind)) << kind;
        EXPECT_TRUE(fields_of(kind).empty()) << kind;
        EXPECT_TRUE(split_bit_text(kind, "0101").empty()) << kind;
        for (const BitFieldLayout& field : BIT_FIELDS) EXPECT_FALSE(field_of_kind(field.field, kind)) << kind;
    }
}

TEST(Kinds, FieldsOfKindMostSignificantFirst) {
    using F = BitField;
    EXPECT_EQ(fields_of(1), (std::vector<F>{F::FIELD_7_0}));
    EXPECT_EQ(fields_of(2), (std::vector<F>{F::FIELD_15_8, F::FIELD_7_0}));
    EXPECT_EQ(fields_of(4), (std::vector<F>{F::FIELD_31_16, F::FIELD_15_8, F::FIELD_7_0}));
    EXPECT_EQ(fields_of(8), (std::vector<F>{F::FIELD_63_32, F::FIELD_31_16, F::FIELD_15_8, F::FIELD_7_0}));
}

TEST(Kinds, FieldsCoverTheKindsBitsWithoutGapOrOverlap) {
    for (const KindLayout& kind : KINDS) {
        // Holds the bit the next field must start at. Kind 2 starts at 15, the field 15 to 8
        // lowers it to 7, and the field 7 to 0 lowers it to -1. A gap or an overlap breaks the
        // comparison with high_bit, and any end value but -1 means the widths do not add up to the
        // kind's bits.
        int next_high_bit = kind.bits - 1;
        for (const BitFieldLayout& field : kind) {
            EXPECT_EQ(field.high_bit, next_high_bit) << "kind " << kind.kind;
            EXPECT_EQ(field.high_bit - field.low_bit + 1, field.width) << "kind " << kind.kind;
            EXPECT_TRUE(field_of_kind(field.field, kind.kind));
            next_high_bit -= field.width;
        }
        EXPECT_EQ(next_high_bit, -1) << "kind " << kind.kind;
        // The fields a kind lacks are exactly those above its bits.
        for (const BitFieldLayout& field : BIT_FIELDS)
            EXPECT_EQ(field_of_kind(field.field, kind.kind), field.low_bit < kind.bits) << "kind " << kind.kind;
    }
}

TEST(Kinds, WithKindTypeGivesTheTypeOfTheKindsWidth) {
    for (const KindLayout& kind : KINDS) {
        // Stays 0 and fails the check below if the callback is not run. The callback's argument
        // matters only for its type, whose size in bytes is the kind's number.
        int size = 0;
        with_kind_type(kind.kind, [&](auto zero) { size = static_cast<int>(sizeof zero); });
        EXPECT_EQ(size, kind.kind);
    }
    bool called = false;
    with_kind_type(3, [&](auto) { called = true; });
    EXPECT_FALSE(called);
}

TEST(SplitBitText, GivesEachFieldItsPieceFromTheLeft) {
    struct Case {
        IntegerKind kind;
        std::string bit_text;
        std::vector<std::string> pieces;
    };
    const std::string ones32(32, '1');
    // Pieces are cut at the widths of the kind's fields: 32, 16, 8 and 8 for kind 8, and 16, 8 and
    // 8 for kind 4. In -2 only the lowest bit is 0, so the zero must turn up as the last character
    // of the last piece.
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
    // Each field is brought to its width before joining, so a wrong length never shifts its
    // neighbours: in kind 2 "111111111" loses its ninth 1, and the "0" after it still begins at
    // the ninth character.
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
        // There is one character for each bit whatever the lengths of the fields were; for kind 8
        // that is 32 + 16 + 8 + 8 = 64.
        EXPECT_EQ(joined.size(), static_cast<std::size_t>(bits_of_kind(c.kind)));
    }
}

// The join puts a short field's blanks on its right, and the reader drops them, so "101" reads as
// 5 and not as the bits 10100000.
TEST(JoinBitFields, ShortFieldsAreReadRightAligned) {
    // What the bits-to-value step makes of fields the user shortened.
    EXPECT_EQ(test::read_bits<std::int8_t>(join_bit_fields(1, {"101"})), 5);
    // With full fields nothing is dropped: the highest of the 16 bits counts -32768 and the lowest
    // adds 1.
    EXPECT_EQ(test::read_bits<std::int16_t>(join_bit_fields(2, {"10000000", "00000001"})), -32767);
    // Joined, this is a 1, seven blanks and 00000001; without the blanks it is 100000001, which is
    // 257. The 1 keeps its place value only because the field to its right has all eight
    // characters.
    EXPECT_EQ(test::read_bits<std::int16_t>(join_bit_fields(2, {"1", "00000001"})), 257);
}

template <typename Int>
void expect_split_then_join_gives_the_bit_text_back() {
    const IntegerKind kind = static_cast<IntegerKind>(sizeof(Int));
    // The smaller sample shortens the run for kinds 4 and 8 only, since kinds 1 and 2 are swept in
    // full whatever size is passed. A failed ASSERT leaves this function but not its caller, so
    // the other kinds are still tried.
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
    // Patterns are 16 characters long, so width 8 takes the left half, 16 the whole and 32 two
    // copies. The patterns of one repeated character cannot show which part was taken or repeated;
    // the two with sixteen different characters can.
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
