#pragma once

// The full-width forms of the printable ASCII characters, U+FF01 "！" to U+FF5E "～": what a Japanese input
// method types for ASCII while it is on ("ｌ１" for "l1"), and what Japanese forms read as the ASCII
// characters they stand for.

#include <optional>
#include <string_view>

namespace quillmint {

inline constexpr char32_t kFullWidthFirst = U'\uFF01';
inline constexpr char32_t kFullWidthLast = U'\uFF5E';

// The character that `c` stands for: the ASCII character of a full-width form, otherwise `c` itself.
constexpr char32_t halfWidth(char32_t c) {
    return c >= kFullWidthFirst && c <= kFullWidthLast ? c - (kFullWidthFirst - U'!') : c;
}

// The full-width form that UTF-8 `text` starts with (three bytes, EF BC 81 to EF BD 9E), if it starts
// with one.
constexpr std::optional<char32_t> fullWidthFormAt(std::string_view text) {
    if (text.size() < 3 || static_cast<unsigned char>(text[0]) != 0xEF)
        return std::nullopt;
    const auto second = static_cast<unsigned char>(text[1]);
    const auto third = static_cast<unsigned char>(text[2]);
    if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80)
        return std::nullopt;
    const char32_t c = U'\uF000' | (char32_t{second} & 0x3F) << 6 | (char32_t{third} & 0x3F);
    if (c < kFullWidthFirst || c > kFullWidthLast)
        return std::nullopt;
    return c;
}

} // namespace quillmint
