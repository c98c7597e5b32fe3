// The four conversions the dialog runs on every edit, and the width the
// decimal one is given, for each kind, each beside a yardstick from the
// standard library run on the same values: std::from_chars and
// std::to_chars for the decimal texts, std::bitset for the bit texts. Each
// benchmark cycles through a handful of values from the whole range (the
// ends, zero, small and mid-sized ones), so one short or one long text does
// not decide the figure. The conversions write into the caller's buffer and
// allocate nothing.
#include "engine/conversions.h"
#include "engine/fixed_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bitset>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace {

constexpr std::size_t SAMPLE_COUNT = 8;  // a power of two: the index is masked

template <typename Int>
std::array<Int, SAMPLE_COUNT> sample_values() {
    constexpr Int low = std::numeric_limits<Int>::min();
    constexpr Int high = std::numeric_limits<Int>::max();
    return {low, high, 0, -1, 7, -100, static_cast<Int>(high / 3), static_cast<Int>(low / 7)};
}

// The value texts as the dialog stores them: right-aligned in the kind's
// field and padded to the 25-character value text.
template <typename Int>
std::array<std::string, SAMPLE_COUNT> sample_decimal_texts() {
    std::array<std::string, SAMPLE_COUNT> texts;
    const auto values = sample_values<Int>();
    for (std::size_t i = 0; i < SAMPLE_COUNT; ++i) {
        const std::string shown = bitmora::write_decimal_text(values[i], bitmora::decimal_width(values[i]));
        texts[i] = bitmora::assign_text(shown, bitmora::VALUE_TEXT_LENGTH);
    }
    return texts;
}

template <typename Int>
std::array<std::string, SAMPLE_COUNT> sample_bit_texts() {
    std::array<std::string, SAMPLE_COUNT> texts;
    const auto values = sample_values<Int>();
    for (std::size_t i = 0; i < SAMPLE_COUNT; ++i) {
        texts[i] = bitmora::write_binary_text(values[i]);
    }
    return texts;
}

template <typename Int>
void read_decimal_field(benchmark::State& state) {
    const auto texts = sample_decimal_texts<Int>();
    std::size_t i = 0;
    for (auto _ : state) {
        Int value = 0;
        const std::int32_t status = bitmora::read_decimal_field<Int>(texts[i++ % SAMPLE_COUNT], value);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(value);
    }
}

template <typename Int>
void write_binary_text(benchmark::State& state) {
    const auto values = sample_values<Int>();
    char text[64];
    std::size_t i = 0;
    for (auto _ : state) {
        bitmora::write_binary_text(values[i++ % SAMPLE_COUNT], text);
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}

template <typename Int>
void read_binary_text(benchmark::State& state) {
    const auto texts = sample_bit_texts<Int>();
    std::size_t i = 0;
    for (auto _ : state) {
        Int value = 0;
        const std::int32_t status = bitmora::read_binary_text<Int>(texts[i++ % SAMPLE_COUNT], value);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(value);
    }
}

template <typename Int>
void write_decimal_text(benchmark::State& state) {
    const auto values = sample_values<Int>();
    // The width the dialog asks for is the value's own; worked out here, so
    // the figure is the text alone (decimal_width has its own benchmark).
    std::array<int, SAMPLE_COUNT> widths{};
    for (std::size_t k = 0; k < SAMPLE_COUNT; ++k) widths[k] = bitmora::decimal_width(values[k]);
    char text[32];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % SAMPLE_COUNT;
        bitmora::write_decimal_text(values[k], widths[k], text);
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}

// The yardsticks.

template <typename Int>
void yardstick_from_chars(benchmark::State& state) {
    std::array<std::string, SAMPLE_COUNT> texts;
    const auto values = sample_values<Int>();
    for (std::size_t k = 0; k < SAMPLE_COUNT; ++k) texts[k] = std::to_string(static_cast<long long>(values[k]));
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % SAMPLE_COUNT];
        Int value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::DoNotOptimize(value);
    }
}

template <typename Int>
void yardstick_to_chars(benchmark::State& state) {
    const auto values = sample_values<Int>();
    char text[32];
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = std::to_chars(text, text + sizeof text, values[i++ % SAMPLE_COUNT]);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::ClobberMemory();
    }
}

template <typename Int>
void yardstick_bitset_to_string(benchmark::State& state) {
    const auto values = sample_values<Int>();
    std::size_t i = 0;
    for (auto _ : state) {
        using UInt = std::make_unsigned_t<Int>;
        const std::bitset<8 * sizeof(Int)> bits(static_cast<UInt>(values[i++ % SAMPLE_COUNT]));
        std::string text = bits.to_string();
        benchmark::DoNotOptimize(text.data());
    }
}

template <typename Int>
void yardstick_bitset_from_string(benchmark::State& state) {
    const auto texts = sample_bit_texts<Int>();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % SAMPLE_COUNT];
        const std::bitset<8 * sizeof(Int)> bits(text.data(), text.size());
        const auto value = static_cast<Int>(bits.to_ullong());
        benchmark::DoNotOptimize(value);
    }
}

template <typename Int>
void decimal_width(benchmark::State& state) {
    const auto values = sample_values<Int>();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::int32_t width = bitmora::decimal_width(values[i++ % SAMPLE_COUNT]);
        benchmark::DoNotOptimize(width);
    }
}

template <typename Int>
void register_kind(const std::string& kind) {
    benchmark::RegisterBenchmark(("read_decimal_field/" + kind).c_str(), read_decimal_field<Int>);
    benchmark::RegisterBenchmark(("yardstick_from_chars/" + kind).c_str(), yardstick_from_chars<Int>);
    benchmark::RegisterBenchmark(("write_decimal_text/" + kind).c_str(), write_decimal_text<Int>);
    benchmark::RegisterBenchmark(("yardstick_to_chars/" + kind).c_str(), yardstick_to_chars<Int>);
    benchmark::RegisterBenchmark(("read_binary_text/" + kind).c_str(), read_binary_text<Int>);
    benchmark::RegisterBenchmark(("yardstick_bitset_from_string/" + kind).c_str(), yardstick_bitset_from_string<Int>);
    benchmark::RegisterBenchmark(("write_binary_text/" + kind).c_str(), write_binary_text<Int>);
    benchmark::RegisterBenchmark(("yardstick_bitset_to_string/" + kind).c_str(), yardstick_bitset_to_string<Int>);
    benchmark::RegisterBenchmark(("decimal_width/" + kind).c_str(), decimal_width<Int>);
}

// benchmark_main supplies main(); the benchmarks register before it runs.
const bool registered = [] {
    register_kind<std::int8_t>("kind1");
    register_kind<std::int16_t>("kind2");
    register_kind<std::int32_t>("kind4");
    register_kind<std::int64_t>("kind8");
    return true;
}();

}  // namespace
