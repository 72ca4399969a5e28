#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quillmint {

// A regular-expression pattern that is a single bracket expression, such as "[A-Z]" or "[^0-9A-Za-z]":
// characters and ranges, the whole set negated by a leading '^'. It is compiled with the program into a
// table over the ASCII codes, so a pattern that is not of this form does not build, and a match is a
// lookup. Codes outside ASCII match nothing.
class CharClassPattern {
public:
    consteval explicit CharClassPattern(std::string_view pattern) {
        if (pattern.size() < 3 || pattern.front() != '[' || pattern.back() != ']')
            throw "a class pattern is one bracket expression";
        std::string_view items = pattern.substr(1, pattern.size() - 2);
        const bool negated = items.front() == '^';
        if (negated)
            items.remove_prefix(1);
        if (items.empty())
            throw "a class pattern names at least one character";
        std::array<bool, kCodes> inSet{};
        for (std::size_t i = 0; i < items.size(); ++i) {
            const char first = items[i];
            char last = first;
            if (i + 2 < items.size() && items[i + 1] == '-') {
                last = items[i + 2];
                i += 2;
            }
            // Only plain characters: escapes, nested brackets and character class names are not taken.
            for (char c : {first, last})
                if (c == '\\' || c == '[' || c == ']' || static_cast<unsigned char>(c) >= kCodes)
                    throw "a class pattern holds plain ASCII characters and ranges only";
            if (first > last)
                throw "a range in a class pattern runs upwards";
            for (int code = first; code <= last; ++code)
                inSet[static_cast<std::size_t>(code)] = true;
        }
        for (std::size_t code = 0; code < kCodes; ++code)
            _matches[code] = inSet[code] != negated;
    }

    // Whether the pattern matches the one-character string `c`.
    constexpr bool matches(char c) const {
        const auto code = static_cast<unsigned char>(c);
        return code < kCodes && _matches[code];
    }

private:
    static constexpr std::size_t kCodes = 128;
    std::array<bool, kCodes> _matches{};
};

} // namespace quillmint
