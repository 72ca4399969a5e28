#pragma once

#include "core/char_status.h"
#include "core/full_width.h"
#include "core/password_count.h"
#include "core/random.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmint {

// The 94 printable ASCII characters from '!' to '~', in code order: every character a password may hold.
inline constexpr std::string_view kUniverse =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(kUniverse.size() == '~' - '!' + 1, "excludedBy takes the universe for one range of codes");

// The character of the universe that `c`, a character of the exclusion list, excludes: `c` itself when it
// is one, the ASCII character of a full-width form ("ｌ" excludes "l"); none for anything else (spaces,
// controls, other scripts). The one rule for what an exclusion list excludes.
constexpr std::optional<char> excludedBy(char32_t c) {
    const char32_t ascii = halfWidth(c);
    if (ascii < static_cast<unsigned char>(kUniverse.front()) ||
        ascii > static_cast<unsigned char>(kUniverse.back()))
        return std::nullopt;
    return static_cast<char>(ascii);
}

// The 64 characters of the standard preset: no look-alikes (0 1 I O Q l) and few symbols.
inline constexpr std::string_view kS64 = "!#%+23456789:=?@ABCDEFGHJKLMNPRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

// The 88 characters of the extended preset: the universe without 0 1 I Q l and the grave accent.
inline constexpr std::string_view kE88 =
    "!\"#$%&'()*+,-./23456789:;<=>?@ABCDEFGHJKLMNOPRSTUVWXYZ[\\]^_abcdefghijkmnopqrstuvwxyz{|}~";

// What the exclusion list holds after a reset: look-alike letters, digits and symbols.
inline constexpr std::string_view kDefaultExcludes = "Il10O8B3Egqvu!|[]{}";

// A table with one entry per ASCII code (0 to 127), looked up by a character's code: how the generator
// tests characters for class and membership without searching. Every universe character has an entry.
template <typename T> using AsciiTable = std::array<T, 128>;

// The four character classes; they partition the universe.
enum class CharClass { upperCase, lowerCase, digit, symbol };
inline constexpr std::array<CharClass, 4> kCharClasses = {CharClass::upperCase, CharClass::lowerCase,
                                                          CharClass::digit, CharClass::symbol};

// `length` rounded to the nearest whole number, halves away from zero: how every use of a password length
// reads it.
double roundLength(double length);

// Whether `c` belongs to `charClass`, as the class patterns [A-Z], [a-z], [0-9] and [^0-9A-Za-z] say.
// Only meaningful for characters of the universe.
bool isOfClass(char c, CharClass charClass);

bool isInS64(char c);
bool isInE88(char c);

// Holds the settings, the status of the 94 characters and the current password, and makes a new password
// whenever a setting changes. Every setter regenerates, even when the value is unchanged. A failed
// generation keeps the previous password and `used` flags and calls the failure callback once.
//
// Settings that allow no password fail at once, before a random source is even made. Otherwise whole
// attempts are drawn until one meets the all-types rule, which keeps every allowed password equally likely;
// a generation gives up only after so many attempts that this happens with a chance below 2^-64 (at worst
// some 87,000 attempts, for capital A, small a, digit 2 and the 32 symbols at length 4).
class PasswordGenerator {
public:
    using Callback = std::function<void()>;
    using ClipboardWriter = std::function<void(const std::string &)>;

    // The longest password a generation will draw. Longer (or non-finite) lengths fail like any other
    // impossible setting, so a generation always ends in bounded time.
    static constexpr int kMaxLength = 1024;
    static constexpr CharRange _defaultCharRange = CharRange::std64;

    explicit PasswordGenerator(ClipboardWriter writeClipboard = {},
                               RandomSourceFactory randomSource = makeSecureRandom);
    // Wipes the password.
    ~PasswordGenerator();
    // Not copyable: a copy's password would be a second secret to wipe, and assigning one would free the
    // buffer it replaces unwiped. The screen owns its one generator.
    PasswordGenerator(const PasswordGenerator &) = delete;
    PasswordGenerator &operator=(const PasswordGenerator &) = delete;

    void reset();
    void generate();
    void copyToClipboard();
    void onFailureToGenerate(Callback callback);
    void onCopiedToClipboard(Callback callback);

    double length() const { return _length; }
    void setLength(double value);
    CharRange charRange() const { return _charRange; }
    void setCharRange(CharRange value);
    bool requireUpperCase() const { return _requireUpperCase; }
    void setRequireUpperCase(bool value);
    bool requireLowerCase() const { return _requireLowerCase; }
    void setRequireLowerCase(bool value);
    bool requireDigit() const { return _requireDigit; }
    void setRequireDigit(bool value);
    bool requireSymbol() const { return _requireSymbol; }
    void setRequireSymbol(bool value);
    bool forbidExcludes() const { return _forbidExcludes; }
    void setForbidExcludes(bool value);
    // UTF-8 text of any kind: each printable ASCII character in it is excluded, and so is each one whose
    // full-width form it holds ("ｌ" excludes "l"); everything else in it excludes nothing.
    const std::string &excludes() const { return _excludes; }
    void setExcludes(std::string value);
    bool requireAllTypes() const { return _requireAllTypes; }
    void setRequireAllTypes(bool value);
    bool forbidRepeat() const { return _forbidRepeat; }
    void setForbidRepeat(bool value);
    const std::string &password() const { return _password; }
    bool statusGenerated() const { return _statusGenerated; }
    const std::vector<CharStatus> &charList() const { return _charList; }

    // The length a generation draws: `length` rounded half away from zero, or 0 when that is not a
    // drawable length (not finite, below 1 or above kMaxLength).
    int roundedLength() const;

    // Whether the all-types rule demands `charClass` under the current settings.
    bool requiresClass(CharClass charClass) const;

    // The strength of a password made with the current settings, in bits: log2 of how many passwords
    // these settings allow, every one of which a generation is equally likely to produce. nullopt when
    // the settings allow none.
    std::optional<double> entropyBits() const;

private:
    void storeExcludes(std::string value);
    using Candidates = std::array<char, kUniverse.size()>;
    // Sets every `available` flag; returns how many characters are available, puts them in `candidates`
    // and counts them by class into `shape`.
    std::size_t markAvailability(Candidates &candidates, PasswordShape &shape);
    // The length and the rules of the current settings; the class counts are left to markAvailability.
    PasswordShape lengthAndRules() const;
    bool isExcluded(char c) const;
    bool isClassSwitchedOn(CharClass charClass) const;
    // The classes whose switches are on, as class bits.
    unsigned switchedOnClasses() const;
    void storePassword(std::string_view accepted);
    void reportFailure();

    double _length = 8.0;
    CharRange _charRange = _defaultCharRange;
    bool _requireUpperCase = true;
    bool _requireLowerCase = true;
    bool _requireDigit = true;
    bool _requireSymbol = true;
    bool _forbidExcludes = true;
    std::string _excludes;
    bool _requireAllTypes = true;
    bool _forbidRepeat = true;
    // Room for the longest password from the start, wiped before every new password and on destruction,
    // so that no earlier password is ever left in freed memory, and locked out of swap where allowed.
    std::string _password;
    // The length of the longest password `_password` has held: how much of its buffer a wipe must cover.
    std::size_t _longestPasswordLength = 0;
    bool _statusGenerated = false;
    // The length, rules and candidates of the current settings, as the last generation worked them out.
    PasswordShape _shape;
    std::vector<CharStatus> _charList;
    Callback _onFailureToGenerate;
    Callback _onCopiedToClipboard;

    // The ASCII characters that `_excludes` excludes, its full-width forms read as their ASCII characters,
    // built once per change of the text.
    AsciiTable<bool> _excludedAscii{};
    ClipboardWriter _writeClipboard;
    RandomSourceFactory _randomSource;
};

} // namespace quillmint
