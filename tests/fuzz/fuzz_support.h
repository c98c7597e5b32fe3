// Shared pieces of the fuzz targets: the invariant check and the loop over
// the four kinds. Every target checks each input against all four kinds,
// because the kinds share one template and a fault often shows in one width
// only (the most negative value, the widest field).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace bitmora_fuzz {

// A broken invariant: the trap makes libFuzzer keep the input as a crash.
[[noreturn]] inline void violated(const char* condition, int line, int kind) {
    std::fprintf(stderr, "invariant broken (kind %d, line %d): %s\n", kind, line, condition);
    __builtin_trap();
}

#define BITMORA_FUZZ_REQUIRE(condition, kind)                                \
    do {                                                                     \
        if (!(condition)) {                                                  \
            ::bitmora_fuzz::violated(#condition, __LINE__, static_cast<int>(kind)); \
        }                                                                    \
    } while (0)

// Calls f once per kind with a value of the kind's integer type.
template <typename F>
void for_each_kind(F&& f) {
    f(std::int8_t{});
    f(std::int16_t{});
    f(std::int32_t{});
    f(std::int64_t{});
}

template <typename Int>
constexpr int kind_of() {
    return static_cast<int>(sizeof(Int));
}

// The characters of the 25-character value text the decimal field reads:
// enough for the longest text of the kind's range and no more. Written out
// here, not taken from the engine's table, so the fuzzer checks the table.
template <typename Int>
constexpr std::size_t decimal_field_width() {
    return sizeof(Int) == 8 ? 23 : sizeof(Int) == 4 ? 12 : 7;
}

// Up to eight bytes, little-endian, sign-extended from the last one given,
// so a short input still reaches negative values of every kind.
inline std::int64_t value_from_bytes(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    const std::size_t count = size < 8 ? size : 8;
    for (std::size_t i = 0; i < count; ++i) {
        bits |= static_cast<std::uint64_t>(data[i]) << (8 * i);
    }
    if (count > 0 && count < 8 && (data[count - 1] & 0x80) != 0) {
        bits |= ~std::uint64_t{0} << (8 * count);
    }
    return static_cast<std::int64_t>(bits);
}

}  // namespace bitmora_fuzz
