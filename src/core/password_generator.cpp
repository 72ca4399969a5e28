#include "core/password_generator.h"

#include "core/char_class_pattern.h"
#include "core/full_width.h"
#include "core/secret_buffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace quillmint {
namespace {

constexpr unsigned classBit(CharClass charClass) {
    return 1u << static_cast<unsigned>(charClass);
}

// The four class patterns, in the order of kCharClasses. They are compiled with the program and turned into
// a table over the ASCII codes, so that a class test during generation is a lookup.
constexpr CharClassPattern _reUpperCase("[A-Z]");
constexpr CharClassPattern _reLowerCase("[a-z]");
constexpr CharClassPattern _reDigit("[0-9]");
constexpr CharClassPattern _reSymbol("[^0-9A-Za-z]");

struct ClassTable {
    // Bit `classBit(k)` of entry c is set when character c of the universe is of class k.
    AsciiTable<unsigned char> bits{};
};

constexpr ClassTable kClassTable = [] {
    const std::array<const CharClassPattern *, 4> patterns = {&_reUpperCase, &_reLowerCase, &_reDigit,
                                                              &_reSymbol};
    ClassTable table;
    for (char c : kUniverse)
        for (std::size_t i = 0; i < patterns.size(); ++i)
            if (patterns[i]->matches(c))
                table.bits[static_cast<unsigned char>(c)] |=
                    static_cast<unsigned char>(classBit(kCharClasses[i]));
    return table;
}();

const ClassTable &classTable() {
    return kClassTable;
}

// The classes of `c` as a set of class bits; empty outside ASCII.
unsigned classBitsOf(char c) {
    const auto code = static_cast<unsigned char>(c);
    const auto &bits = classTable().bits;
    return code < bits.size() ? bits[code] : 0u;
}

// Membership of a character set as a table over the ASCII codes, so that marking the available
// characters is a lookup per character rather than a search of the set.
constexpr AsciiTable<bool> membershipTable(std::string_view set) {
    AsciiTable<bool> table{};
    for (char c : set)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr auto kInS64 = membershipTable(kS64);
constexpr auto kInE88 = membershipTable(kE88);

bool isMember(const AsciiTable<bool> &table, char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < table.size() && table[code];
}

// The index in kCharClasses of the one class whose bit is set in `bits` (the classes partition the universe).
std::size_t classIndex(unsigned bits) {
    return static_cast<std::size_t>(std::countr_zero(bits));
}

void doNothing() {}

// Attempts drawn before the attempt limit is worked out. With the reset values 32 attempts all fail about
// once in 30 million generations, so a normal generation never pays for the exact count.
constexpr std::uint64_t kAttemptsBeforeLimit = 32;

// How many attempts make it rarer than 2^-64 that all are rejected when each is accepted with chance p:
// (1 - p)^n <= e^(-pn) <= 2^-64 once n >= 64 ln 2 / p; one more covers the rounding of p. The settings a
// generator can hold give p >= 768 / 35^4, so at most about 86,700 attempts.
std::uint64_t attemptLimit(const PasswordShape &shape) {
    const double p = acceptanceProbability(shape);
    return static_cast<std::uint64_t>(std::ceil(64 * std::numbers::ln2 / p)) + 1;
}

// Draws attempts into `attempt` with `draw` until one holds every class `shape` requires; false when the
// attempt limit is reached first.
template <typename Draw>
bool drawUntilAccepted(const PasswordShape &shape, std::string_view attempt, Draw draw) {
    const auto &classBits = classTable().bits;
    std::uint64_t limit = kAttemptsBeforeLimit;
    for (std::uint64_t attemptNumber = 1; attemptNumber <= limit; ++attemptNumber) {
        draw();
        unsigned presentClasses = 0;
        for (char c : attempt)
            presentClasses |= classBits[static_cast<unsigned char>(c)];
        if ((presentClasses & shape.requiredClasses) == shape.requiredClasses)
            return true;
        if (attemptNumber == kAttemptsBeforeLimit)
            limit = std::max(limit, attemptLimit(shape));
    }
    return false;
}

// Draw attempts from `candidates` until one holds every class `shape` requires, and return it; an empty
// buffer when the attempt limit is reached first. The first draws characters with replacement, the second
// without (no character twice). Every buffer that holds an attempt or its indices is wiped when it goes.
SecretBuffer<char> drawWithRepeats(const PasswordShape &shape, std::string_view candidates,
                                   RandomSource &random) {
    const auto n = static_cast<std::size_t>(shape.length);
    SecretBuffer<char> attempt(n);
    SecretBuffer<std::size_t> indices(n);
    const bool accepted = drawUntilAccepted(shape, std::string_view(attempt.data(), n), [&] {
        random.uniformMany(candidates.size(), indices.span());
        for (std::size_t i = 0; i < n; ++i)
            attempt[i] = candidates[indices[i]];
    });
    return accepted ? std::move(attempt) : SecretBuffer<char>(0);
}

// A partial Fisher-Yates shuffle: the attempt is the front of the shuffled candidates. It yields every
// repeat-free string with equal probability, exactly as drawing with replacement and rejecting repeats
// would, but without spurious failures at lengths close to the candidate count.
SecretBuffer<char> drawWithoutRepeats(const PasswordShape &shape, std::string_view candidates,
                                      RandomSource &random) {
    const auto n = static_cast<std::size_t>(shape.length);
    const std::size_t count = candidates.size();
    SecretBuffer<char> pool(count);
    std::copy(candidates.begin(), candidates.end(), pool.data());
    const bool accepted = drawUntilAccepted(shape, std::string_view(pool.data(), n), [&] {
        // The pool stays a permutation of the candidates, so shuffling on from the previous attempt's
        // order is as uniform as starting afresh.
        for (std::size_t i = 0; i < n; ++i)
            std::swap(pool[i], pool[i + random.uniform(count - i)]);
    });
    if (!accepted)
        return SecretBuffer<char>(0);
    SecretBuffer<char> attempt(n);
    std::copy(pool.data(), pool.data() + n, attempt.data());
    return attempt;
}

} // namespace

double roundLength(double length) {
    return std::round(length);
}

bool isOfClass(char c, CharClass charClass) {
    return (classBitsOf(c) & classBit(charClass)) != 0;
}

bool isInS64(char c) {
    return isMember(kInS64, c);
}
bool isInE88(char c) {
    return isMember(kInE88, c);
}

PasswordGenerator::PasswordGenerator(ClipboardWriter writeClipboard, RandomSourceFactory randomSource)
    : _onFailureToGenerate(doNothing)
    , _onCopiedToClipboard(doNothing)
    , _writeClipboard(std::move(writeClipboard))
    , _randomSource(std::move(randomSource)) {
    _password.reserve(kMaxLength);
    // The terminating null is part of the buffer too.
    lockMemory(_password.data(), _password.capacity() + 1);
    _charList.reserve(kUniverse.size());
    for (char c : kUniverse)
        _charList.push_back(CharStatus{std::string(1, c)});
    reset();
}

PasswordGenerator::~PasswordGenerator() {
    wipe(_password, _longestPasswordLength);
    unlockMemory(_password.data(), _password.capacity() + 1);
}

void PasswordGenerator::reset() {
    _length = 8.0;
    _charRange = _defaultCharRange;
    _requireUpperCase = true;
    _requireLowerCase = true;
    _requireDigit = true;
    _requireSymbol = true;
    _forbidExcludes = true;
    storeExcludes(std::string(kDefaultExcludes));
    _requireAllTypes = true;
    _forbidRepeat = true;
    generate();
}

void PasswordGenerator::setLength(double value) {
    _length = value;
    generate();
}

void PasswordGenerator::setCharRange(CharRange value) {
    _charRange = value;
    generate();
}

void PasswordGenerator::setRequireUpperCase(bool value) {
    _requireUpperCase = value;
    generate();
}

void PasswordGenerator::setRequireLowerCase(bool value) {
    _requireLowerCase = value;
    generate();
}

void PasswordGenerator::setRequireDigit(bool value) {
    _requireDigit = value;
    generate();
}

void PasswordGenerator::setRequireSymbol(bool value) {
    _requireSymbol = value;
    generate();
}

void PasswordGenerator::setForbidExcludes(bool value) {
    _forbidExcludes = value;
    generate();
}

void PasswordGenerator::setExcludes(std::string value) {
    storeExcludes(std::move(value));
    generate();
}

void PasswordGenerator::storeExcludes(std::string value) {
    _excludes = std::move(value);
    _excludedAscii.fill(false);
    // Only ASCII and the full-width forms can exclude anything: the bytes of every other multi-byte UTF-8
    // sequence are >= 0x80, and each of them, taken alone, excludes nothing.
    const std::string_view text = _excludes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<unsigned char>(text[i]);
        if (const std::optional<char32_t> form = fullWidthFormAt(text.substr(i))) {
            c = *form;
            i += 2;
        }
        if (const std::optional<char> excluded = excludedBy(c))
            _excludedAscii[static_cast<unsigned char>(*excluded)] = true;
    }
}

void PasswordGenerator::setRequireAllTypes(bool value) {
    _requireAllTypes = value;
    generate();
}

void PasswordGenerator::setForbidRepeat(bool value) {
    _forbidRepeat = value;
    generate();
}

void PasswordGenerator::onFailureToGenerate(Callback callback) {
    _onFailureToGenerate = callback ? std::move(callback) : Callback(doNothing);
}

void PasswordGenerator::onCopiedToClipboard(Callback callback) {
    _onCopiedToClipboard = callback ? std::move(callback) : Callback(doNothing);
}

void PasswordGenerator::copyToClipboard() {
    if (_writeClipboard)
        _writeClipboard(_password);
    // Copy first: the callback may replace itself by registering a new one.
    const Callback callback = _onCopiedToClipboard;
    callback();
}

int PasswordGenerator::roundedLength() const {
    if (!std::isfinite(_length))
        return 0;
    const double rounded = roundLength(_length);
    if (rounded < 1 || rounded > kMaxLength)
        return 0;
    return static_cast<int>(rounded);
}

bool PasswordGenerator::requiresClass(CharClass charClass) const {
    if (!_requireAllTypes)
        return false;
    return _charRange != CharRange::custom || isClassSwitchedOn(charClass);
}

bool PasswordGenerator::isClassSwitchedOn(CharClass charClass) const {
    switch (charClass) {
    case CharClass::upperCase:
        return _requireUpperCase;
    case CharClass::lowerCase:
        return _requireLowerCase;
    case CharClass::digit:
        return _requireDigit;
    case CharClass::symbol:
        return _requireSymbol;
    }
    return false;
}

std::optional<double> PasswordGenerator::entropyBits() const {
    // Every setting change generates, so the last generation's shape describes the current settings.
    return log2PasswordCount(_shape);
}

PasswordShape PasswordGenerator::lengthAndRules() const {
    PasswordShape shape;
    shape.length = roundedLength();
    for (CharClass charClass : kCharClasses)
        if (requiresClass(charClass))
            shape.requiredClasses |= classBit(charClass);
    shape.noRepeat = _forbidRepeat;
    return shape;
}

bool PasswordGenerator::isExcluded(char c) const {
    return _forbidExcludes && _excludedAscii[static_cast<unsigned char>(c)];
}

unsigned PasswordGenerator::switchedOnClasses() const {
    unsigned classes = 0;
    for (CharClass charClass : kCharClasses)
        if (isClassSwitchedOn(charClass))
            classes |= classBit(charClass);
    return classes;
}

std::size_t PasswordGenerator::markAvailability(Candidates &candidates, PasswordShape &shape) {
    // One pass over the universe (the status list is in its order): the flags, the candidates and their
    // class counts together, since this runs on every generation.
    const auto &classBits = classTable().bits;
    const unsigned switchedOn = switchedOnClasses();
    std::size_t count = 0;
    for (std::size_t i = 0; i < kUniverse.size(); ++i) {
        const char c = kUniverse[i];
        const auto code = static_cast<unsigned char>(c);
        bool available = false;
        switch (_charRange) {
        case CharRange::std64:
            available = kInS64[code];
            break;
        case CharRange::ext88:
            available = kInE88[code];
            break;
        case CharRange::custom:
            available = (classBits[code] & switchedOn) != 0 && !isExcluded(c);
            break;
        }
        _charList[i].available = available;
        if (available) {
            candidates[count++] = c;
            ++shape.classCounts[classIndex(classBits[code])];
        }
    }
    return count;
}

void PasswordGenerator::generate() {
    _statusGenerated = false;
    _shape = lengthAndRules();
    Candidates available;
    const std::size_t count = markAvailability(available, _shape);
    if (!allowsAnyPassword(_shape)) {
        reportFailure();
        return;
    }
    const std::unique_ptr<RandomSource> random = _randomSource ? _randomSource() : nullptr;
    if (!random) {
        reportFailure();
        return;
    }
    const std::string_view candidates(available.data(), count);
    const SecretBuffer<char> accepted = _forbidRepeat ? drawWithoutRepeats(_shape, candidates, *random)
                                                      : drawWithRepeats(_shape, candidates, *random);
    if (accepted.size() == 0) {
        reportFailure();
        return;
    }
    storePassword(std::string_view(accepted.data(), accepted.size()));

    AsciiTable<bool> inPassword{};
    for (char c : _password)
        inPassword[static_cast<unsigned char>(c)] = true;
    for (std::size_t i = 0; i < kUniverse.size(); ++i)
        _charList[i].used = inPassword[static_cast<unsigned char>(kUniverse[i])];
    _statusGenerated = true;
}

void PasswordGenerator::storePassword(std::string_view accepted) {
    // Every earlier password lay in the first _longestPasswordLength bytes of the same buffer (it was
    // reserved at construction for the longest password, so it never moves).
    wipe(_password, _longestPasswordLength);
    _password.assign(accepted);
    _longestPasswordLength = std::max(_longestPasswordLength, accepted.size());
}

void PasswordGenerator::reportFailure() {
    // Copy first: the callback may replace itself by registering a new one.
    const Callback callback = _onFailureToGenerate;
    callback();
}

} // namespace quillmint
