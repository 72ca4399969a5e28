#include "core/password_generator.h"

#include "core/chi_square.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillmint {
namespace {

using ::testing::InSequence;
using ::testing::MockFunction;
using ::testing::Return;
using ::testing::StrictMock;

using Change = std::function<void(PasswordGenerator &)>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The class of a universe character by its code ranges, independent of the generator's class table.
CharClass classOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return CharClass::upperCase;
    if (c >= 'a' && c <= 'z')
        return CharClass::lowerCase;
    if (c >= '0' && c <= '9')
        return CharClass::digit;
    return CharClass::symbol;
}

bool containsClass(std::string_view text, CharClass charClass) {
    return std::any_of(text.begin(), text.end(), [&](char c) { return classOf(c) == charClass; });
}

bool hasRepeat(std::string_view text) {
    return std::set<char>(text.begin(), text.end()).size() != text.size();
}

// Capitals, small letters, digits and symbols of `text`, in that order.
std::array<int, 4> classCounts(std::string_view text) {
    std::array<int, 4> counts{};
    for (char c : text)
        ++counts[static_cast<std::size_t>(classOf(c))];
    return counts;
}

// The characters whose records have `flag` set, in universe order.
std::string charsWith(const PasswordGenerator &generator, bool CharStatus::*flag) {
    std::string chars;
    for (const CharStatus &status : generator.charList())
        if (status.*flag)
            chars += status.c;
    return chars;
}

std::string availableChars(const PasswordGenerator &generator) {
    return charsWith(generator, &CharStatus::available);
}
std::string usedChars(const PasswordGenerator &generator) {
    return charsWith(generator, &CharStatus::used);
}

std::vector<bool> usedFlags(const PasswordGenerator &generator) {
    std::vector<bool> flags;
    for (const CharStatus &status : generator.charList())
        flags.push_back(status.used);
    return flags;
}

// The password and `used` flags of a successful generation, to check that a later failure kept them.
struct KeptState {
    std::string password;
    std::vector<bool> used;

    explicit KeptState(const PasswordGenerator &generator)
        : password(generator.password())
        , used(usedFlags(generator)) {}

    void expectKeptBy(const PasswordGenerator &generator) const {
        EXPECT_FALSE(generator.statusGenerated());
        EXPECT_EQ(generator.password(), password);
        EXPECT_EQ(usedFlags(generator), used);
    }
};

// The characters of `text` once each, in universe order: what the `used` flags must mark.
std::string inUniverseOrder(std::string_view text) {
    std::string chars;
    for (char c : kUniverse)
        if (text.find(c) != std::string_view::npos)
            chars += c;
    return chars;
}

// The settings after a reset, as at the start.
void expectResetSettings(const PasswordGenerator &generator) {
    EXPECT_EQ(generator.length(), 8.0);
    EXPECT_EQ(generator.charRange(), CharRange::std64);
    EXPECT_TRUE(generator.requireUpperCase());
    EXPECT_TRUE(generator.requireLowerCase());
    EXPECT_TRUE(generator.requireDigit());
    EXPECT_TRUE(generator.requireSymbol());
    EXPECT_TRUE(generator.forbidExcludes());
    EXPECT_EQ(generator.excludes(), "Il10O8B3Egqvu!|[]{}");
    EXPECT_TRUE(generator.requireAllTypes());
    EXPECT_TRUE(generator.forbidRepeat());
}

void useClasses(PasswordGenerator &generator, bool upper, bool lower, bool digit, bool symbol) {
    generator.setCharRange(CharRange::custom);
    generator.setRequireUpperCase(upper);
    generator.setRequireLowerCase(lower);
    generator.setRequireDigit(digit);
    generator.setRequireSymbol(symbol);
}

// Stands in for the secure source: counts the sources made and records every bound asked for, in order.
// Answers first from a queue of scripted indices, then from a real secure source.
class RecordingRandom {
public:
    RandomSourceFactory factory() {
        return [this]() -> std::unique_ptr<RandomSource> {
            ++sourcesMade;
            return std::make_unique<Source>(*this);
        };
    }

    // Queues the indices that draw `wanted` from `candidates` with replacement.
    void scriptDraws(std::string_view candidates, std::string_view wanted) {
        for (char c : wanted) {
            const std::size_t index = candidates.find(c);
            ASSERT_NE(index, std::string_view::npos) << "'" << c << "' is not a candidate";
            _script.push_back(index);
        }
    }

    void clear() {
        sourcesMade = 0;
        bounds.clear();
        _script.clear();
    }

    std::size_t draws() const { return bounds.size(); }
    std::size_t scriptLeft() const { return _script.size(); }

    int sourcesMade = 0;
    std::vector<std::size_t> bounds;

private:
    class Source final : public RandomSource {
    public:
        explicit Source(RecordingRandom &owner)
            : _owner(owner)
            , _secure(makeSecureRandom()) {}

        std::size_t uniform(std::size_t bound) override {
            _owner.bounds.push_back(bound);
            if (_owner._script.empty())
                return _secure->uniform(bound);
            const std::size_t index = _owner._script.front();
            _owner._script.pop_front();
            if (index >= bound) {
                ADD_FAILURE() << "scripted index " << index << " is out of the bound " << bound;
                return 0;
            }
            return index;
        }

    private:
        RecordingRandom &_owner;
        std::unique_ptr<RandomSource> _secure;
    };

    std::deque<std::size_t> _script;
};

class MockRandomSource : public RandomSource {
public:
    MOCK_METHOD(std::size_t, uniform, (std::size_t bound), (override));
};

// A fresh generator on the recording source, with the failures counted.
class GeneratorTest : public ::testing::Test {
protected:
    GeneratorTest() {
        generator.onFailureToGenerate([this] { ++failures; });
    }

    RecordingRandom random;
    PasswordGenerator generator{{}, random.factory()};
    int failures = 0;
};

// ---- Character data ----

TEST(CharacterData, UniverseIsThePrintableAsciiInCodeOrder) {
    ASSERT_EQ(kUniverse.size(), 94u);
    for (std::size_t i = 0; i < kUniverse.size(); ++i)
        EXPECT_EQ(kUniverse[i], static_cast<char>('!' + i)) << "position " << i;
}

TEST(CharacterData, FixedSetsHoldExactlyTheirMembers) {
    struct Case {
        const char *name;
        std::string_view set;
        bool (*isMember)(char);
        std::string_view universeWithout; // the universe characters that are not members
        std::array<int, 4> classCounts;   // capitals, small letters, digits, symbols
    };
    const Case cases[] = {
        {"S64", kS64, isInS64, "\"$&'()*,-./01;<>IOQ[\\]^_`l{|}~", {23, 25, 8, 8}},
        {"E88", kE88, isInE88, "01IQ`l", {24, 25, 8, 31}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set.size() + c.universeWithout.size(), kUniverse.size());
        EXPECT_TRUE(std::is_sorted(c.set.begin(), c.set.end()));
        EXPECT_EQ(std::adjacent_find(c.set.begin(), c.set.end()), c.set.end()) << "a member twice";
        EXPECT_EQ(classCounts(c.set), c.classCounts);
        for (int code = 0; code < 256; ++code) {
            const char ch = static_cast<char>(code);
            const bool inUniverse = code >= '!' && code <= '~';
            const bool expected = inUniverse && c.universeWithout.find(ch) == std::string_view::npos;
            EXPECT_EQ(c.set.find(ch) != std::string_view::npos, expected) << "code " << code;
            EXPECT_EQ(c.isMember(ch), expected) << "code " << code;
        }
    }
}

TEST(CharacterData, ClassTableSaysWhatThePatternsSay) {
    const std::array<std::regex, 4> patterns = {std::regex("[A-Z]"), std::regex("[a-z]"), std::regex("[0-9]"),
                                                std::regex("[^0-9A-Za-z]")};
    std::array<int, 4> members{};
    for (char c : kUniverse) {
        const std::string text(1, c);
        int classes = 0;
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            const bool matches = std::regex_search(text, patterns[k]);
            EXPECT_EQ(isOfClass(c, kCharClasses[k]), matches) << "'" << c << "', pattern " << k;
            classes += matches;
            members[k] += matches;
        }
        EXPECT_EQ(classes, 1) << "'" << c << "' must be in exactly one class";
    }
    EXPECT_EQ(members, (std::array<int, 4>{26, 26, 10, 32}));
    EXPECT_TRUE(isOfClass('`', CharClass::symbol));
}

// ---- Settings, reset and availability ----

TEST_F(GeneratorTest, StartsWithTheResetValuesAndAValidPassword) {
    EXPECT_EQ(random.sourcesMade, 1) << "the constructor generates once";
    expectResetSettings(generator);

    ASSERT_EQ(generator.charList().size(), 94u);
    for (std::size_t i = 0; i < kUniverse.size(); ++i)
        EXPECT_EQ(generator.charList()[i].c, std::string(1, kUniverse[i]));

    const std::string &password = generator.password();
    EXPECT_TRUE(generator.statusGenerated());
    EXPECT_EQ(password.size(), 8u);
    EXPECT_FALSE(hasRepeat(password)) << password;
    for (CharClass charClass : kCharClasses)
        EXPECT_TRUE(containsClass(password, charClass)) << password;
    EXPECT_EQ(availableChars(generator), kS64);
    EXPECT_EQ(usedChars(generator), inUniverseOrder(password));
}

TEST_F(GeneratorTest, ResetRestoresEverySettingAndKeepsCallbacksAndStatusList) {
    MockFunction<void()> failed;
    MockFunction<void()> copied;
    generator.onFailureToGenerate(failed.AsStdFunction());
    generator.onCopiedToClipboard(copied.AsStdFunction());
    const CharStatus *statusList = generator.charList().data();

    EXPECT_CALL(failed, Call()).Times(::testing::AnyNumber());
    generator.setLength(20);
    generator.setCharRange(CharRange::custom);
    generator.setRequireUpperCase(false);
    generator.setRequireLowerCase(false);
    generator.setRequireDigit(false);
    generator.setRequireSymbol(false);
    generator.setForbidExcludes(false);
    generator.setExcludes("abc");
    generator.setRequireAllTypes(false);
    generator.setForbidRepeat(false);
    ::testing::Mock::VerifyAndClearExpectations(&failed);

    random.clear();
    generator.reset();
    EXPECT_EQ(random.sourcesMade, 1) << "reset generates once";
    expectResetSettings(generator);
    EXPECT_TRUE(generator.statusGenerated());
    EXPECT_EQ(generator.password().size(), 8u);
    EXPECT_EQ(availableChars(generator), kS64);
    EXPECT_EQ(generator.charList().data(), statusList) << "the status list is never replaced";

    EXPECT_CALL(failed, Call()).Times(1);
    generator.setLength(kNaN);
    EXPECT_CALL(copied, Call()).Times(1);
    generator.copyToClipboard();
}

TEST_F(GeneratorTest, AvailabilityFollowsThePresetAndItsSwitches) {
    struct Case {
        const char *name;
        Change setup;
        std::string_view available;
    };
    const Case cases[] = {
        {"std64 ignores the class switches and the exclusions",
         [](PasswordGenerator &g) {
             useClasses(g, false, false, false, false);
             g.setExcludes(std::string(kUniverse));
             g.setCharRange(CharRange::std64);
         },
         kS64},
        {"ext88 ignores the class switches and the exclusions",
         [](PasswordGenerator &g) {
             useClasses(g, false, false, false, false);
             g.setExcludes(std::string(kUniverse));
             g.setCharRange(CharRange::ext88);
         },
         kE88},
        {"custom with the reset values", [](PasswordGenerator &g) { g.setCharRange(CharRange::custom); },
         "\"#$%&'()*+,-./245679:;<=>?@ACDFGHJKLMNPQRSTUVWXYZ\\^_`abcdefhijkmnoprstwxyz~"},
        {"custom with the exclusion list switched off",
         [](PasswordGenerator &g) {
             g.setCharRange(CharRange::custom);
             g.setForbidExcludes(false);
         },
         kUniverse},
        {"custom with an empty exclusion text",
         [](PasswordGenerator &g) {
             g.setCharRange(CharRange::custom);
             g.setExcludes("");
         },
         kUniverse},
        {"custom with only digits", [](PasswordGenerator &g) { useClasses(g, false, false, true, false); },
         "245679"},
        {"custom with capitals and symbols, exclusions off",
         [](PasswordGenerator &g) {
             useClasses(g, true, false, false, true);
             g.setForbidExcludes(false);
         },
         "!\"#$%&'()*+,-./:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`{|}~"},
        {"custom with every class switched off",
         [](PasswordGenerator &g) { useClasses(g, false, false, false, false); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generator.reset();
        c.setup(generator);
        EXPECT_EQ(availableChars(generator), c.available);
    }

    generator.reset();
    generator.setCharRange(CharRange::custom);
    EXPECT_EQ(classCounts(availableChars(generator)), (std::array<int, 4>{22, 21, 6, 26}));
}

// ---- The all-types and no-repeat rules ----

TEST_F(GeneratorTest, AllTypesRuleRejectsAttemptsThatMissARequiredClass) {
    struct Case {
        const char *name;
        Change setup;
        std::vector<std::string> attempts; // drawn in this order
        std::size_t accepted;              // index of the attempt that must be accepted
    };
    const Case cases[] = {
        {"std64 demands all four classes", [](PasswordGenerator &) {}, {"Abcd", "Ab2d", "a2#b", "A2#b"}, 3},
        {"std64 demands all four even with the class switches off",
         [](PasswordGenerator &g) {
             useClasses(g, false, false, false, false);
             g.setCharRange(CharRange::std64);
         },
         {"Ab2d", "Ab2#"},
         1},
        {"ext88 demands all four classes",
         [](PasswordGenerator &g) { g.setCharRange(CharRange::ext88); },
         {"O\"$z", "O\"9z"},
         1},
        {"custom demands every class switched on",
         [](PasswordGenerator &g) { g.setCharRange(CharRange::custom); },
         {"Ab2d", "Ab2#"},
         1},
        {"custom demands no class switched off",
         [](PasswordGenerator &g) { useClasses(g, true, false, false, true); },
         {"AAAA", "A#AA"},
         1},
        {"without the rule the first attempt is accepted",
         [](PasswordGenerator &g) { g.setRequireAllTypes(false); },
         {"AAAA"},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generator.reset();
        generator.setForbidRepeat(false);
        generator.setLength(4);
        c.setup(generator);
        const std::string candidates = availableChars(generator);

        random.clear();
        for (const std::string &attempt : c.attempts)
            random.scriptDraws(candidates, attempt);
        generator.generate();

        EXPECT_TRUE(generator.statusGenerated());
        EXPECT_EQ(generator.password(), c.attempts[c.accepted]);
        EXPECT_EQ(random.sourcesMade, 1);
        EXPECT_EQ(random.draws(), 4 * (c.accepted + 1)) << "one attempt of four draws per rejection";
        EXPECT_EQ(random.scriptLeft(), 4 * (c.attempts.size() - c.accepted - 1));
        random.clear();
    }
}

TEST_F(GeneratorTest, RulesHoldForEveryPasswordOverManyGenerations) {
    struct Case {
        const char *name;
        Change setup;
        double length;
        std::vector<CharClass> required;
    };
    const std::vector<CharClass> all(kCharClasses.begin(), kCharClasses.end());
    const Case cases[] = {
        {"std64 at the shortest length", [](PasswordGenerator &) {}, 4, all},
        {"std64", [](PasswordGenerator &) {}, 12, all},
        {"ext88", [](PasswordGenerator &g) { g.setCharRange(CharRange::ext88); }, 16, all},
        {"custom", [](PasswordGenerator &g) { g.setCharRange(CharRange::custom); }, 12, all},
        {"custom with capitals and symbols",
         [](PasswordGenerator &g) { useClasses(g, true, false, false, true); },
         6,
         {CharClass::upperCase, CharClass::symbol}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generator.reset();
        c.setup(generator);
        generator.setLength(c.length);
        const std::string available = availableChars(generator);
        for (int i = 0; i < 300; ++i) {
            generator.generate();
            const std::string &password = generator.password();
            ASSERT_TRUE(generator.statusGenerated());
            ASSERT_EQ(password.size(), static_cast<std::size_t>(c.length));
            ASSERT_FALSE(hasRepeat(password)) << password;
            for (char ch : password)
                ASSERT_NE(available.find(ch), std::string::npos) << password;
            for (CharClass charClass : c.required)
                ASSERT_TRUE(containsClass(password, charClass)) << password;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(GeneratorTest, WithoutTheAllTypesRuleAClassMayBeMissing) {
    generator.setLength(4);
    generator.setRequireAllTypes(false);
    bool sawOneWithoutSymbol = false;
    // Over half of all 4-character passwords from S64 hold no symbol; missing one in 300 is impossible.
    for (int i = 0; i < 300 && !sawOneWithoutSymbol; ++i) {
        generator.generate();
        sawOneWithoutSymbol = !containsClass(generator.password(), CharClass::symbol);
    }
    EXPECT_TRUE(sawOneWithoutSymbol);
}

TEST_F(GeneratorTest, RepeatsNeedTheNoRepeatRuleOff) {
    useClasses(generator, false, false, true, false); // the six digits 2 4 5 6 7 9
    generator.setLength(8);
    EXPECT_FALSE(generator.statusGenerated()) << "eight distinct characters from six";

    generator.setForbidRepeat(false);
    ASSERT_TRUE(generator.statusGenerated());
    EXPECT_EQ(generator.password().size(), 8u);
    EXPECT_EQ(generator.password().find_first_not_of("245679"), std::string::npos) << generator.password();
    EXPECT_TRUE(hasRepeat(generator.password()));
}

// With the no-repeat rule an attempt is a partial shuffle: draw i picks among the count - i candidates not
// yet drawn, so no character can come twice and no attempt is wasted on a repeat.
TEST(PasswordGeneratorDraws, NoRepeatRuleDrawsAPartialShuffle) {
    RandomSourceFactory next = makeSecureRandom;
    PasswordGenerator generator({}, [&next] { return next(); });
    useClasses(generator, false, false, true, false);
    generator.setForbidExcludes(false); // candidates "0123456789"
    generator.setLength(3);

    next = []() -> std::unique_ptr<RandomSource> {
        auto source = std::make_unique<StrictMock<MockRandomSource>>();
        InSequence order;
        EXPECT_CALL(*source, uniform(10)).WillOnce(Return(9)); // "9123456780"
        EXPECT_CALL(*source, uniform(9)).WillOnce(Return(0));  // "9123456780"
        EXPECT_CALL(*source, uniform(8)).WillOnce(Return(7));  // "9103456782"
        return source;
    };
    generator.generate();
    EXPECT_TRUE(generator.statusGenerated());
    EXPECT_EQ(generator.password(), "910");
}

TEST_F(GeneratorTest, NoFalseFailuresNearTheCandidateCount) {
    struct Case {
        const char *name;
        Change setup;
        double length;
        int generations;
    };
    // Drawing with replacement and rejecting repeats fails about 46 % of std64 generations at length 32,
    // and practically always when the length equals the candidate count.
    const Case cases[] = {
        {"std64 at length 32", [](PasswordGenerator &) {}, 32, 2000},
        {"std64 using every candidate", [](PasswordGenerator &) {}, 64, 200},
        {"ext88 using every candidate", [](PasswordGenerator &g) { g.setCharRange(CharRange::ext88); }, 88,
         200},
        {"custom using every candidate", [](PasswordGenerator &g) { g.setCharRange(CharRange::custom); }, 75,
         200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generator.reset();
        c.setup(generator);
        generator.setLength(c.length);
        for (int i = 0; i < c.generations; ++i) {
            generator.generate();
            ASSERT_TRUE(generator.statusGenerated()) << "generation " << i;
            ASSERT_EQ(generator.password().size(), static_cast<std::size_t>(c.length));
            ASSERT_FALSE(hasRepeat(generator.password())) << generator.password();
        }
    }
    EXPECT_EQ(failures, 0);
}

// ---- Failures ----

// Settings under which only the length can make a generation fail.
void allowAnyLength(PasswordGenerator &generator) {
    generator.setCharRange(CharRange::ext88);
    generator.setRequireAllTypes(false);
    generator.setForbidRepeat(false);
}

// Settings that allow no password fail once, at once: no random source is made and nothing is drawn. A
// length that is no drawable length (not finite, rounding below 1 or above the longest) is such a setting.
TEST_F(GeneratorTest, ImpossibleSettingsFailAtOnceAndKeepThePreviousPassword) {
    struct Case {
        std::string name;
        Change prepare; // leaves a successful generation behind
        Change fail;    // one call whose generation fails
        std::string_view available;
    };
    const std::string universeWithoutDigits = "!\"#$%&'()*+,-./:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                              "abcdefghijklmnopqrstuvwxyz{|}~";
    std::vector<Case> cases = {
        {"every class switched off",
         [](PasswordGenerator &g) {
             g.setLength(4);
             useClasses(g, false, false, true, false);
         },
         [](PasswordGenerator &g) { g.setRequireDigit(false); }, ""},
        {"every class switched off, neither rule on",
         [](PasswordGenerator &g) {
             useClasses(g, false, false, true, false);
             g.setRequireAllTypes(false);
             g.setForbidRepeat(false);
         },
         [](PasswordGenerator &g) { g.setRequireDigit(false); }, ""},
        {"a required class with every member excluded",
         [](PasswordGenerator &g) { g.setCharRange(CharRange::custom); },
         [](PasswordGenerator &g) { g.setExcludes("0123456789"); }, universeWithoutDigits},
        {"a required class with every member excluded, repeats allowed",
         [](PasswordGenerator &g) {
             g.setCharRange(CharRange::custom);
             g.setForbidRepeat(false);
         },
         [](PasswordGenerator &g) { g.setExcludes("0123456789"); }, universeWithoutDigits},
        {"a fixed preset too short for four classes", [](PasswordGenerator &) {},
         [](PasswordGenerator &g) { g.setLength(3); }, kS64},
        {"ext88 too short for four classes, repeats allowed",
         [](PasswordGenerator &g) {
             g.setCharRange(CharRange::ext88);
             g.setForbidRepeat(false);
         },
         [](PasswordGenerator &g) { g.setLength(1); }, kE88},
        {"three classes switched on for two characters",
         [](PasswordGenerator &g) { useClasses(g, true, true, true, false); },
         [](PasswordGenerator &g) { g.setLength(2.4); }, "245679ACDFGHJKLMNPQRSTUVWXYZabcdefhijkmnoprstwxyz"},
        {"more characters than candidates without repeats", [](PasswordGenerator &) {},
         [](PasswordGenerator &g) { g.setLength(65); }, kS64},
        {"six digits for eight characters without repeats",
         [](PasswordGenerator &g) {
             g.setLength(6);
             useClasses(g, false, false, true, false);
         },
         [](PasswordGenerator &g) { g.setLength(8); }, "245679"},
        {"a length that is not a number", [](PasswordGenerator &) {},
         [](PasswordGenerator &g) { g.setLength(kNaN); }, kS64},
    };
    const double undrawableLengths[] = {kNaN,
                                        kInfinity,
                                        -kInfinity,
                                        0.4,
                                        0.0,
                                        -0.5,
                                        -3.0,
                                        1024.5,
                                        1025.0,
                                        1e300,
                                        std::numeric_limits<double>::denorm_min()};
    for (const double length : undrawableLengths)
        cases.push_back({"length " + testing::PrintToString(length) + " where only the length can fail",
                         [](PasswordGenerator &g) {
                             allowAnyLength(g);
                             g.setLength(8);
                         },
                         [length](PasswordGenerator &g) { g.setLength(length); }, kE88});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generator.reset();
        c.prepare(generator);
        ASSERT_TRUE(generator.statusGenerated());
        const KeptState kept(generator);

        failures = 0;
        random.clear();
        c.fail(generator);

        kept.expectKeptBy(generator);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(availableChars(generator), c.available) << "availability describes the new settings";
        EXPECT_FALSE(generator.entropyBits().has_value());
        EXPECT_EQ(random.sourcesMade, 0);
        EXPECT_EQ(random.draws(), 0u);
    }
}

// Answers 0 to every draw: with repeats every attempt is the first candidate over and over, without them
// the first candidates in order. Counts the draws.
class FirstCandidateRandom final : public RandomSource {
public:
    explicit FirstCandidateRandom(std::size_t &draws)
        : _draws(draws) {}
    std::size_t uniform(std::size_t) override {
        ++_draws;
        return 0;
    }

private:
    std::size_t &_draws;
};

// Only capital A, small a, digit 2 and the 32 symbols, every class required: at length 4 exactly the
// 4! * 32 = 768 orders of A, a, 2 and one symbol, with or without repeats.
void useSparseSettings(PasswordGenerator &generator) {
    generator.setCharRange(CharRange::custom);
    generator.setExcludes("BCDEFGHIJKLMNOPQRSTUVWXYZbcdefghijklmnopqrstuvwxyz013456789");
    generator.setLength(4);
}

// A generation that some password satisfies gives up only after so many rejected attempts that this
// happens with a chance below 2^-64, and not needlessly many more.
TEST(PasswordGeneratorDraws, GivesUpOnlyWhenEnoughAttemptsWereRejected) {
    struct Case {
        const char *name;
        Change setup;
        double passwords; // what the settings allow
        double attempts;  // what can be drawn
    };
    // Both begin with symbols in universe order, so the first candidates never make a password.
    const Case cases[] = {
        {"std64 at length 4", [](PasswordGenerator &g) { g.setLength(4); }, 24.0 * 23 * 25 * 8 * 8,
         64.0 * 63 * 62 * 61},
        {"capital A, small a, digit 2 and the symbols with repeats, the worst settings",
         [](PasswordGenerator &g) {
             useSparseSettings(g);
             g.setForbidRepeat(false);
         },
         768, 35.0 * 35 * 35 * 35},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t draws = 0;
        bool rejectEverything = false;
        PasswordGenerator generator({}, [&]() -> std::unique_ptr<RandomSource> {
            if (rejectEverything)
                return std::make_unique<FirstCandidateRandom>(draws);
            return makeSecureRandom();
        });
        c.setup(generator);
        ASSERT_TRUE(generator.statusGenerated());
        int failures = 0;
        generator.onFailureToGenerate([&failures] { ++failures; });

        rejectEverything = true;
        generator.generate();

        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(generator.statusGenerated());
        ASSERT_EQ(draws % 4, 0u) << "whole attempts only";
        const double attempts = static_cast<double>(draws / 4);
        const double p = c.passwords / c.attempts;
        EXPECT_GE(attempts * -std::log2(1 - p), 64.0) << attempts << " attempts";
        EXPECT_LE(attempts, 64 * std::log(2.0) / p + 2) << attempts << " attempts";
    }
}

// An attempt holds all four classes only about once in 1950 (with repeats) or 1640 (without), so a fixed
// limit of 10,000 attempts would fail 0.6 % or 0.2 % of these generations. None may fail, and all 768
// passwords must be equally likely.
TEST(PasswordGeneratorDraws, SparseSettingsNeverFailAndStayUniform) {
    for (const bool forbidRepeat : {false, true}) {
        SCOPED_TRACE(forbidRepeat ? "without repeats" : "with repeats");
        PasswordGenerator generator;
        useSparseSettings(generator);
        generator.setForbidRepeat(forbidRepeat);
        int failures = 0;
        generator.onFailureToGenerate([&failures] { ++failures; });

        std::map<std::string, long> counts;
        for (int i = 0; i < 768 * 40; ++i) {
            generator.generate();
            if (generator.statusGenerated())
                ++counts[generator.password()];
        }
        EXPECT_EQ(failures, 0);
        ASSERT_EQ(counts.size(), 768u);
        std::vector<long> cells;
        for (const auto &[password, count] : counts) {
            EXPECT_EQ(classCounts(password), (std::array<int, 4>{1, 1, 1, 1})) << password;
            for (char c : std::string_view("Aa2"))
                EXPECT_NE(password.find(c), std::string::npos) << password;
            cells.push_back(count);
        }
        EXPECT_LT(chiSquareStatistic(cells), chiSquareCritical(767));
    }
}

TEST_F(GeneratorTest, FailureCallbackRunsOncePerFailedGeneration) {
    struct Step {
        const char *name;
        Change action;
        int failuresAfter;
    };
    const Step steps[] = {
        {"an undrawable length", [](PasswordGenerator &g) { g.setLength(0); }, 1},
        {"generating again", [](PasswordGenerator &g) { g.generate(); }, 2},
        {"a good length", [](PasswordGenerator &g) { g.setLength(8); }, 2},
        {"fewer characters than classes", [](PasswordGenerator &g) { g.setLength(2); }, 3},
        {"reset", [](PasswordGenerator &g) { g.reset(); }, 3},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.action(generator);
        EXPECT_EQ(failures, step.failuresAfter);
    }
}

TEST(PasswordGeneratorCallbacks, CopyWritesTheShownPasswordThenNotifies) {
    MockFunction<void(const std::string &)> writeClipboard;
    MockFunction<void()> copied;
    PasswordGenerator generator(writeClipboard.AsStdFunction());
    generator.onCopiedToClipboard(copied.AsStdFunction());

    for (const bool failBeforeCopying : {false, true}) {
        SCOPED_TRACE(failBeforeCopying ? "after a failed generation" : "after a successful generation");
        if (failBeforeCopying)
            generator.setLength(kNaN);
        const std::string shown = generator.password();
        {
            InSequence order;
            EXPECT_CALL(writeClipboard, Call(shown));
            EXPECT_CALL(copied, Call());
        }
        generator.copyToClipboard();
        ::testing::Mock::VerifyAndClearExpectations(&writeClipboard);
        ::testing::Mock::VerifyAndClearExpectations(&copied);
        EXPECT_EQ(generator.password(), shown) << "copying does not generate";
    }
}

TEST(PasswordGeneratorCallbacks, MissingCallbacksAndClipboardAreHarmless) {
    PasswordGenerator generator;
    generator.onFailureToGenerate({});
    generator.onCopiedToClipboard({});
    generator.setLength(kNaN);
    EXPECT_FALSE(generator.statusGenerated());
    generator.copyToClipboard();
    generator.setLength(8);
    EXPECT_TRUE(generator.statusGenerated());
}

// A screen may register new callbacks from inside one (a redraw run by a notification); the running
// callback must not be destroyed under its own feet.
TEST(PasswordGeneratorCallbacks, ACallbackMayReplaceItselfWhileRunning) {
    PasswordGenerator generator;
    std::string log;
    generator.onFailureToGenerate([&generator, &log, text = std::string(64, 'f')] {
        generator.onFailureToGenerate([&log] { log += "second failure;"; });
        log += text.substr(0, 5) + ";";
    });
    generator.onCopiedToClipboard([&generator, &log, text = std::string(64, 'c')] {
        generator.onCopiedToClipboard([&log] { log += "second copy;"; });
        log += text.substr(0, 5) + ";";
    });

    generator.setLength(kNaN);
    generator.generate();
    generator.copyToClipboard();
    generator.copyToClipboard();
    EXPECT_EQ(log, "fffff;second failure;ccccc;second copy;");
}

TEST_F(GeneratorTest, EverySetterRegeneratesEvenWithTheValueItHolds) {
    struct Case {
        const char *name;
        Change action;
        bool generates;
    };
    const Case cases[] = {
        {"setLength", [](PasswordGenerator &g) { g.setLength(g.length()); }, true},
        {"setCharRange", [](PasswordGenerator &g) { g.setCharRange(g.charRange()); }, true},
        {"setRequireUpperCase", [](PasswordGenerator &g) { g.setRequireUpperCase(g.requireUpperCase()); },
         true},
        {"setRequireLowerCase", [](PasswordGenerator &g) { g.setRequireLowerCase(g.requireLowerCase()); },
         true},
        {"setRequireDigit", [](PasswordGenerator &g) { g.setRequireDigit(g.requireDigit()); }, true},
        {"setRequireSymbol", [](PasswordGenerator &g) { g.setRequireSymbol(g.requireSymbol()); }, true},
        {"setForbidExcludes", [](PasswordGenerator &g) { g.setForbidExcludes(g.forbidExcludes()); }, true},
        {"setExcludes", [](PasswordGenerator &g) { g.setExcludes(g.excludes()); }, true},
        {"setRequireAllTypes", [](PasswordGenerator &g) { g.setRequireAllTypes(g.requireAllTypes()); }, true},
        {"setForbidRepeat", [](PasswordGenerator &g) { g.setForbidRepeat(g.forbidRepeat()); }, true},
        {"generate", [](PasswordGenerator &g) { g.generate(); }, true},
        {"reset", [](PasswordGenerator &g) { g.reset(); }, true},
        {"copyToClipboard", [](PasswordGenerator &g) { g.copyToClipboard(); }, false},
        {"onFailureToGenerate", [](PasswordGenerator &g) { g.onFailureToGenerate([] {}); }, false},
        {"onCopiedToClipboard", [](PasswordGenerator &g) { g.onCopiedToClipboard([] {}); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        random.clear();
        c.action(generator);
        EXPECT_EQ(random.sourcesMade, c.generates ? 1 : 0);
        // Eight draws per attempt; an attempt that misses a class is followed by another.
        EXPECT_EQ(random.draws() > 0, c.generates);
        EXPECT_EQ(random.draws() % 8, 0u);
        EXPECT_TRUE(generator.statusGenerated());
    }
}

// ---- Length ----

TEST_F(GeneratorTest, LengthIsRoundedHalfAwayFromZero) {
    struct Case {
        double length;
        std::size_t drawn;
    };
    const Case cases[] = {{4.5, 5}, {4.4, 4}, {4.4999, 4}, {5.5, 6},       {7.0, 7},
                          {0.5, 1}, {1.0, 1}, {31.5, 32},  {1024.0, 1024}, {1024.4, 1024}};
    allowAnyLength(generator);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        generator.setLength(c.length);
        EXPECT_TRUE(generator.statusGenerated());
        EXPECT_EQ(generator.password().size(), c.drawn);
        EXPECT_EQ(generator.length(), c.length) << "the setting keeps the value as given";
    }
    EXPECT_EQ(failures, 0);
}

// ---- Exclusion text ----

// Each printable ASCII character excludes itself, and so does its full-width form, as Japanese forms read it;
// nothing else excludes anything.
TEST_F(GeneratorTest, ExclusionTextCountsOnlyAsciiAndItsFullWidthForms) {
    std::string japaneseMegabyte;
    while (japaneseMegabyte.size() < (1u << 20))
        japaneseMegabyte += "日本語のパスワード生成😀\t";
    japaneseMegabyte += "Z";
    std::string everyByteMegabyte;
    while (everyByteMegabyte.size() < (1u << 20))
        for (int code = 0; code < 256; ++code)
            everyByteMegabyte += static_cast<char>(code);

    struct Case {
        const char *name;
        std::string text;
        std::string_view excluded; // in universe order
    };
    const Case cases[] = {
        {"Japanese", "日本語のパスワード", ""},
        {"emoji", "😀🔑👍🏽", ""},
        {"control characters", "\t\n\r\x01\x1b\x7f", ""},
        {"invalid UTF-8", "\xff\xfe\x80\xc3(", "("},
        {"NUL bytes", std::string("a\0b\0", 4), "ab"},
        {"ASCII among Japanese and emoji", "パスA語b😀3", "3Ab"},
        {"a megabyte of Japanese with one capital", japaneseMegabyte, "Z"},
        {"a megabyte of every byte value", everyByteMegabyte, kUniverse},
        {"full-width look-alikes", "ｌ１ＯＩ０", "01IOl"},
        {"the first and the last full-width form", "！～", "!~"},
        {"full-width and ASCII forms of one letter", "ａａa", "a"},
        {"what lies around the full-width forms", "\uFF00\uFF5F\u3000ｱｲｳ", ""},
        {"a full-width form cut short before an ASCII character",
         "\xEF\xBC"
         "a",
         "a"},
        {"a full-width form cut short at the end", "b\xEF\xBD", "b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generator.reset();
        generator.setCharRange(CharRange::custom);
        generator.setExcludes(c.text);

        EXPECT_EQ(generator.excludes(), c.text) << "the text is kept byte for byte";
        std::string expectedAvailable;
        for (char ch : kUniverse)
            if (c.excluded.find(ch) == std::string_view::npos)
                expectedAvailable += ch;
        EXPECT_EQ(availableChars(generator), expectedAvailable);
        EXPECT_EQ(generator.statusGenerated(), !expectedAvailable.empty());
        if (generator.statusGenerated()) {
            EXPECT_EQ(generator.password().find_first_of(c.excluded), std::string::npos)
                << generator.password();
        }
    }
}

// ---- Randomness ----

TEST(PasswordGeneratorDraws, MissingRandomSourceFailsCleanly) {
    struct Case {
        const char *name;
        RandomSourceFactory factory;
    };
    const Case cases[] = {
        {"a factory that makes no source", [] { return std::unique_ptr<RandomSource>(); }},
        {"no factory", RandomSourceFactory()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> copies;
        PasswordGenerator generator([&copies](const std::string &text) { copies.push_back(text); },
                                    c.factory);
        EXPECT_FALSE(generator.statusGenerated());
        EXPECT_EQ(generator.password(), "");
        EXPECT_EQ(availableChars(generator), kS64);

        int failures = 0;
        generator.onFailureToGenerate([&failures] { ++failures; });
        generator.generate();
        EXPECT_EQ(failures, 1);
        generator.copyToClipboard();
        EXPECT_EQ(copies, std::vector<std::string>{""});
    }
}

// Under ext88 without either rule every character is an independent uniform draw among 88. A modulo of
// a random byte would favour 80 characters by half again (a statistic near 10^4), and an index range one
// too short would never draw the last candidate (a statistic above 10^4); the critical value is about 165.
TEST(PasswordGeneratorDraws, DrawsWithReplacementAreUniform) {
    PasswordGenerator generator;
    allowAnyLength(generator);
    generator.setLength(PasswordGenerator::kMaxLength);

    std::map<char, long> counts;
    for (char c : kE88)
        counts[c] = 0;
    for (int i = 0; i < 1000; ++i) { // 1,024,000 characters, about 11,600 per cell
        generator.generate();
        ASSERT_TRUE(generator.statusGenerated());
        for (char c : generator.password())
            ++counts[c];
    }
    ASSERT_EQ(counts.size(), kE88.size()) << "a character outside E88 was drawn";

    std::vector<long> cells;
    for (const auto &[c, count] : counts)
        cells.push_back(count);
    const double statistic = chiSquareStatistic(cells);
    EXPECT_LT(statistic, chiSquareCritical(87));
}

// With the no-repeat rule every ordered choice of distinct candidates is equally likely. A shuffle that
// swaps with any position instead of the undrawn ones gives a statistic in the thousands here.
TEST(PasswordGeneratorDraws, DrawsWithoutReplacementAreUniform) {
    PasswordGenerator generator;
    useClasses(generator, false, false, true, false);
    generator.setExcludes("012345"); // candidates 6 7 8 9
    generator.setLength(3);          // 4 * 3 * 2 = 24 outcomes

    std::map<std::string, long> counts;
    for (int i = 0; i < 12000; ++i) { // about 500 per outcome
        generator.generate();
        ASSERT_TRUE(generator.statusGenerated());
        ++counts[generator.password()];
    }
    ASSERT_EQ(counts.size(), 24u);

    std::vector<long> cells;
    for (const auto &[password, count] : counts) {
        EXPECT_FALSE(hasRepeat(password)) << password;
        cells.push_back(count);
    }
    EXPECT_LT(chiSquareStatistic(cells), chiSquareCritical(23));
}

} // namespace
} // namespace quillmint
