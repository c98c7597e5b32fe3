// The fixed-length text rules every stored text goes through. The first byte
// picks a length (a few below zero to past the texts' ends); the rest is two
// texts separated by the first '|' (the second is empty when there is none).
#include "engine/fixed_text.h"
#include "fuzz_support.h"

#include <algorithm>
#include <string>

namespace {

#define REQUIRE(condition) BITMORA_FUZZ_REQUIRE(condition, 0)

// Equality with the shorter text padded by blanks, done by padding.
bool expected_equal(std::string_view a, std::string_view b) {
    const std::size_t size = std::max(a.size(), b.size());
    std::string padded_a(a);
    std::string padded_b(b);
    padded_a.resize(size, ' ');
    padded_b.resize(size, ' ');
    return padded_a == padded_b;
}

bool all_blanks(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

void check_assign(std::string_view source, int length) {
    const std::string stored = bitmora::assign_text(source, length);
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
    REQUIRE(stored.size() == size);
    const std::size_t kept = std::min(size, source.size());
    REQUIRE(stored.compare(0, kept, source.substr(0, kept)) == 0);
    REQUIRE(all_blanks(std::string_view(stored).substr(kept)));
    // Storing loses only what lay past the length, or trailing blanks.
    REQUIRE(expected_equal(stored, source) == all_blanks(source.substr(kept)));
    REQUIRE(bitmora::texts_equal(stored, source) == all_blanks(source.substr(kept)));
}

void check_trim(std::string_view text) {
    const std::string_view trimmed = bitmora::trim_text(text);
    REQUIRE(trimmed.empty() || trimmed.back() != ' ');
    REQUIRE(text.substr(0, trimmed.size()) == trimmed);
    REQUIRE(all_blanks(text.substr(trimmed.size())));
    REQUIRE(bitmora::texts_equal(trimmed, text));
}

void check_adjust(std::string_view text) {
    const std::string adjusted = bitmora::adjust_left(text);
    REQUIRE(adjusted.size() == text.size());
    std::string sorted_text(text);
    std::string sorted_adjusted(adjusted);
    std::sort(sorted_text.begin(), sorted_text.end());
    std::sort(sorted_adjusted.begin(), sorted_adjusted.end());
    REQUIRE(sorted_text == sorted_adjusted);
    // Only leading blanks move, to the end; the rest keeps its order.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        REQUIRE(adjusted == text);
    } else {
        REQUIRE(adjusted.front() != ' ');
        REQUIRE(adjusted.compare(0, text.size() - first, text.substr(first)) == 0);
    }
    REQUIRE(bitmora::adjust_left(adjusted) == adjusted);
}

void check_equal(std::string_view a, std::string_view b) {
    const bool equal = bitmora::texts_equal(a, b);
    REQUIRE(equal == bitmora::texts_equal(b, a));
    REQUIRE(equal == expected_equal(a, b));
    REQUIRE(bitmora::texts_equal(a, a));
    // Trailing blanks never matter, on either side.
    REQUIRE(bitmora::texts_equal(std::string(a) + "   ", b) == equal);
    REQUIRE(bitmora::texts_equal(bitmora::trim_text(a), bitmora::trim_text(b)) == equal);
}

void check_concat(std::string_view a, std::string_view b, int length) {
    const std::string joined = std::string(a) + std::string(b);
    REQUIRE(bitmora::concat_texts({a, b}, length) == bitmora::assign_text(joined, length));
    // A part may be a view of the text the result replaces.
    std::string target(a);
    target = bitmora::concat_texts({std::string_view(target), b, std::string_view(target)}, length);
    REQUIRE(target == bitmora::assign_text(joined + std::string(a), length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int length = static_cast<int>(data[0] % 48) - 4;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t bar = rest.find('|');
    const std::string_view a = rest.substr(0, bar);
    const std::string_view b = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);

    for (const std::string_view text : {a, b}) {
        check_assign(text, length);
        check_trim(text);
        check_adjust(text);
    }
    check_equal(a, b);
    check_concat(a, b, length);
    return 0;
}
