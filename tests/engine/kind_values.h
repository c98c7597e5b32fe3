// Values of a kind for the tests that sweep a kind: every value of the
// 1- and 2-byte kinds; for the 4- and 8-byte kinds the boundaries, the values
// around every power of two and of ten, and a fixed random sample spread over
// all magnitudes.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/conversions.h"

namespace bitmora::test {

constexpr std::size_t RANDOM_SAMPLE_SIZE = 200000;

template <typename Int>
std::vector<Int> values_of_kind(std::size_t sample_size = RANDOM_SAMPLE_SIZE) {
    using Limits = std::numeric_limits<Int>;
    std::vector<Int> values;
    if (sizeof(Int) <= 2) {
        for (std::int64_t v = Limits::min(); v <= Limits::max(); ++v) {
            values.push_back(static_cast<Int>(v));
        }
        return values;
    }
    const Int boundaries[] = {Limits::min(), static_cast<Int>(Limits::min() + 1), -1, 0, 1,
                              static_cast<Int>(Limits::max() - 1), Limits::max()};
    values.insert(values.end(), std::begin(boundaries), std::end(boundaries));
    for (int bit = 0; bit < 8 * static_cast<int>(sizeof(Int)) - 1; ++bit) {
        const std::int64_t power = std::int64_t{1} << bit;
        for (std::int64_t v : {power - 1, power, power + 1}) {
            values.push_back(static_cast<Int>(v));
            values.push_back(static_cast<Int>(-v));
        }
    }
    for (std::int64_t power = 10;; power *= 10) {
        for (std::int64_t v : {power - 1, power, power + 1}) {
            values.push_back(static_cast<Int>(v));
            values.push_back(static_cast<Int>(-v));
        }
        if (power > Limits::max() / 10) {
            break;  // the next power of ten is outside the kind
        }
    }
    // Half uniform over the whole kind, half with a random number of
    // significant bits, so short values are as common as long ones.
    std::mt19937_64 random(20240611);
    for (std::size_t i = 0; i < sample_size; ++i) {
        std::uint64_t bits = random();
        if (i % 2 == 1) {
            bits >>= random() % (8 * sizeof(Int));
        }
        values.push_back(static_cast<Int>(bits));
    }
    return values;
}

// The decimal text of a value, from the standard library, as the oracle for
// Bitmora's own conversions.
template <typename Int>
std::string reference_decimal(Int value) {
    return std::to_string(static_cast<long long>(value));
}

// A bit text read as the kind's type; the tests that use it pass only bits
// and blanks, so a status other than 0 shows as a failure.
template <typename Int>
Int read_bits(std::string_view text) {
    Int value = 0;
    EXPECT_EQ(read_binary_text(text, value), 0) << text;
    return value;
}

inline std::string value_text(std::string_view text) {
    std::string padded(text);
    padded.resize(25, ' ');
    return padded;
}

}  // namespace bitmora::test
