#pragma once

#include <array>
#include <optional>

namespace quillmint {

// What a generation draws from: how many candidates each character class has (capitals, small letters,
// digits, symbols), how long the password is, which classes must occur (bit k set for class k) and whether
// characters may repeat.
struct PasswordShape {
    std::array<int, 4> classCounts{};
    int length = 0;
    unsigned requiredClasses = 0;
    bool noRepeat = false;
};

// log2 of the number of distinct passwords of `shape`, computed exactly by inclusion-exclusion over the
// required classes, or nullopt when there is none. Since every generation is uniform over exactly these
// passwords, this is the password's strength in bits against an attacker who knows the settings.
std::optional<double> log2PasswordCount(const PasswordShape &shape);

} // namespace quillmint
