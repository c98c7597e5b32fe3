// The four conversions the dialog runs on every edit, and the width the
// decimal one is given, for each kind. Each benchmark cycles through a
// handful of values from the whole range (the ends, zero, small and
// mid-sized ones), so one short or one long text does not decide the figure.
#include "engine/conversions.h"
#include "engine/fixed_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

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
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = bitmora::write_binary_text(values[i++ % SAMPLE_COUNT]);
        benchmark::DoNotOptimize(text.data());
    }
}

template <typename Int>
void read_binary_text(benchmark::State& state) {
    const auto texts = sample_bit_texts<Int>();
    std::size_t i = 0;
    for (auto _ : state) {
        const Int value = bitmora::read_binary_text<Int>(texts[i++ % SAMPLE_COUNT]);
        benchmark::DoNotOptimize(value);
    }
}

template <typename Int>
void write_decimal_text(benchmark::State& state) {
    const auto values = sample_values<Int>();
    // The width the dialog asks for is the value's own; worked out here, so
    // the figure is the text alone (decimal_width has its own benchmark).
    std::array<int, SAMPLE_COUNT> widths{};
    for (std::size_t k = 0; k < SAMPLE_COUNT; ++k) {
        widths[k] = bitmora::decimal_width(values[k]);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % SAMPLE_COUNT;
        std::string text = bitmora::write_decimal_text(values[k], widths[k]);
        benchmark::DoNotOptimize(text.data());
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
    benchmark::RegisterBenchmark(("write_binary_text/" + kind).c_str(), write_binary_text<Int>);
    benchmark::RegisterBenchmark(("read_binary_text/" + kind).c_str(), read_binary_text<Int>);
    benchmark::RegisterBenchmark(("write_decimal_text/" + kind).c_str(), write_decimal_text<Int>);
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
