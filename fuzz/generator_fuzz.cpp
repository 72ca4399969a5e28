// Drives a PasswordGenerator with a sequence of calls decoded from arbitrary bytes and checks the
// generator's invariants after every call. Built as a libFuzzer target (`make fuzz`) and, with a small
// main that replays stored inputs, as an ordinary test.

#include "core/password_generator.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using quillmint::CharClass;
using quillmint::CharRange;
using quillmint::PasswordGenerator;

// A fast, repeatable source, so that a stored input always replays the same way.
class SplitMix final : public quillmint::RandomSource {
public:
    explicit SplitMix(std::uint64_t seed)
        : _state(seed) {}
    std::size_t uniform(std::size_t bound) override {
        CHECK(bound >= 1 && bound <= 256);
        _state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = _state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::size_t>((z ^ (z >> 31)) % bound);
    }

private:
    std::uint64_t _state;
};

double decodeLength(FuzzInput &input) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    static const std::array<double, 14> special = {std::nan(""), inf,  -inf,   0.0,    -0.0, 0.49,  0.5,
                                                   4.5,          32.0, 1024.0, 1024.5, 1025, 1e300, -1e300};
    const std::uint8_t kind = input.byte();
    if (kind < 160)
        return kind / 4.0; // 0 to 40 in quarter steps: the lengths that matter most
    if (kind < 240)
        return special[kind % special.size()];
    return input.rawDouble();
}

std::string decodeExcludes(FuzzInput &input) {
    const std::uint8_t size = input.byte();
    if (size < 250)
        return input.bytes(size % 64);
    // A long paste: a short piece repeated.
    const std::string piece = input.bytes(1 + input.byte() % 16);
    std::string text;
    const std::size_t length = 1000u * (1 + input.byte() % 64);
    while (!piece.empty() && text.size() < length)
        text += piece;
    return text;
}

// What the settings allow, worked out afresh from the getters.
bool expectedAvailable(const PasswordGenerator &generator, char c) {
    switch (generator.charRange()) {
    case CharRange::std64:
        return quillmint::kS64.find(c) != std::string_view::npos;
    case CharRange::ext88:
        return quillmint::kE88.find(c) != std::string_view::npos;
    case CharRange::custom:
        break;
    }
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    const bool inClass = (generator.requireUpperCase() && upper) || (generator.requireLowerCase() && lower) ||
                         (generator.requireDigit() && digit) ||
                         (generator.requireSymbol() && !upper && !lower && !digit);
    const bool excluded = generator.forbidExcludes() && generator.excludes().find(c) != std::string::npos;
    return inClass && !excluded;
}

struct Snapshot {
    std::string password;
    std::vector<bool> used;
    explicit Snapshot(const PasswordGenerator &generator)
        : password(generator.password()) {
        for (const auto &status : generator.charList())
            used.push_back(status.used);
    }
    bool operator==(const Snapshot &) const = default;
};

void checkAvailability(const PasswordGenerator &generator) {
    CHECK(generator.charList().size() == quillmint::kUniverse.size());
    for (std::size_t i = 0; i < generator.charList().size(); ++i) {
        const auto &status = generator.charList()[i];
        CHECK(status.c.size() == 1 && status.c[0] == quillmint::kUniverse[i]);
        CHECK(status.available == expectedAvailable(generator, status.c[0]));
    }
}

// After a generation: success means a valid password with matching flags; failure means nothing changed
// but the availability, and the failure callback ran exactly once.
void checkGeneration(const PasswordGenerator &generator, const Snapshot &before, int failures) {
    checkAvailability(generator);
    // A generation fails exactly when the settings allow no password: otherwise only with a chance below
    // 2^-64.
    CHECK(generator.statusGenerated() == generator.entropyBits().has_value());
    if (!generator.statusGenerated()) {
        CHECK(failures == 1);
        CHECK(Snapshot(generator) == before);
        return;
    }
    CHECK(failures == 0);
    const std::string &password = generator.password();
    CHECK(static_cast<int>(password.size()) == generator.roundedLength());
    CHECK(generator.roundedLength() >= 1 && generator.roundedLength() <= PasswordGenerator::kMaxLength);
    for (const auto &status : generator.charList()) {
        const auto occurrences = std::count(password.begin(), password.end(), status.c[0]);
        CHECK(status.used == (occurrences > 0));
        if (occurrences > 0)
            CHECK(status.available);
        if (generator.forbidRepeat())
            CHECK(occurrences <= 1);
    }
    for (CharClass charClass : quillmint::kCharClasses) {
        if (!generator.requiresClass(charClass))
            continue;
        bool present = false;
        for (char c : password)
            present |= quillmint::isOfClass(c, charClass);
        CHECK(present);
    }
    for (char c : password)
        CHECK(quillmint::kUniverse.find(c) != std::string_view::npos);
}

void checkResetValues(const PasswordGenerator &generator) {
    CHECK(generator.length() == 8.0);
    CHECK(generator.charRange() == CharRange::std64);
    CHECK(generator.requireUpperCase() && generator.requireLowerCase() && generator.requireDigit() &&
          generator.requireSymbol());
    CHECK(generator.forbidExcludes());
    CHECK(generator.excludes() == quillmint::kDefaultExcludes);
    CHECK(generator.requireAllTypes() && generator.forbidRepeat());
    CHECK(generator.statusGenerated());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput input(data, size);
    const bool secure = input.byte() & 1;
    std::uint64_t seed = 0;
    for (int i = 0; i < 8; ++i)
        seed = (seed << 8) | input.byte();
    quillmint::RandomSourceFactory source = quillmint::makeSecureRandom;
    if (!secure)
        source = [&seed] { return std::make_unique<SplitMix>(seed++); };

    std::string clipboard;
    int writes = 0;
    int failures = 0;
    int copies = 0;
    PasswordGenerator generator(
        [&](const std::string &text) {
            clipboard = text;
            ++writes;
        },
        source);
    checkResetValues(generator);
    checkGeneration(generator, Snapshot(generator), 0);
    generator.onFailureToGenerate([&] { ++failures; });
    generator.onCopiedToClipboard([&] {
        CHECK(writes == copies + 1); // written before the notification
        ++copies;
    });

    for (int step = 0; step < 256 && !input.done(); ++step) {
        const Snapshot before(generator);
        failures = 0;
        const std::uint8_t op = input.byte() % 13;
        const bool flag = input.byte() & 1;
        switch (op) {
        case 0:
            generator.setLength(decodeLength(input));
            break;
        case 1:
            generator.setCharRange(static_cast<CharRange>(input.byte() % 3));
            break;
        case 2:
            generator.setRequireUpperCase(flag);
            break;
        case 3:
            generator.setRequireLowerCase(flag);
            break;
        case 4:
            generator.setRequireDigit(flag);
            break;
        case 5:
            generator.setRequireSymbol(flag);
            break;
        case 6:
            generator.setForbidExcludes(flag);
            break;
        case 7:
            generator.setExcludes(decodeExcludes(input));
            break;
        case 8:
            generator.setRequireAllTypes(flag);
            break;
        case 9:
            generator.setForbidRepeat(flag);
            break;
        case 10:
            generator.generate();
            break;
        case 11:
            generator.reset();
            checkResetValues(generator);
            break;
        case 12: {
            const int copiesBefore = copies;
            generator.copyToClipboard();
            CHECK(copies == copiesBefore + 1);
            CHECK(clipboard == generator.password());
            CHECK(Snapshot(generator) == before);
            checkAvailability(generator);
            continue;
        }
        }
        checkGeneration(generator, before, failures);
    }
    return 0;
}
