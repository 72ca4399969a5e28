// A soak of the whole window: thousands of random user actions on the real widgets, drawn from one seed,
// and after each one a check that the screen still shows exactly the generator's state. The generator
// draws from the same seed, so a run repeats action for action and password for password. On a failure
// the test prints the seed and every action so far; QUILLMINT_SOAK_SEED and QUILLMINT_SOAK_ACTIONS replay
// it. Only the notification bars' 2-second lifetime runs on the real clock, so the bar checks hold
// whether or not a bar has expired.
#include "screen/char_table.h"
#include "screen/home_page.h"
#include "screen/screen_texts.h"
#include "support/ui_test_support.h"
#include "ui/ui.h"
#include "widgets/chip.h"
#include "widgets/icon_widgets.h"
#include "widgets/material_button.h"
#include "widgets/outlined_field.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_host.h"
#include "widgets/stop_slider.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMINT_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMINT_SOAK_SANITIZED 1
#endif
#endif

namespace quillmint {
namespace {

constexpr std::uint32_t kDefaultSeed = 20240611;
// Enough actions to reach deep mixes of settings; a sanitized build runs many times slower, so it does
// fewer, to stay well inside the test timeout.
#ifdef QUILLMINT_SOAK_SANITIZED
constexpr int kDefaultActions = 1000;
#else
constexpr int kDefaultActions = 6000;
#endif

// A random source that replays: every generation draws from one engine seeded by the soak's seed.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::shared_ptr<std::mt19937> engine)
        : _engine(std::move(engine)) {}
    std::size_t uniform(std::size_t bound) override {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(*_engine);
    }

private:
    std::shared_ptr<std::mt19937> _engine;
};

// The ten settings, read from the generator, to compare what an action did with what it should do.
struct Settings {
    double length = 0;
    CharRange charRange = CharRange::std64;
    std::array<bool, 4> classes{};
    bool forbidExcludes = false;
    std::string excludes;
    bool requireAllTypes = false;
    bool forbidRepeat = false;

    bool operator==(const Settings &) const = default;

    static Settings of(const PasswordGenerator &g) {
        return {g.length(),
                g.charRange(),
                {g.requireUpperCase(), g.requireLowerCase(), g.requireDigit(), g.requireSymbol()},
                g.forbidExcludes(),
                g.excludes(),
                g.requireAllTypes(),
                g.forbidRepeat()};
    }
    static Settings resetValues() {
        return {
            .length = 8,
            .charRange = CharRange::std64,
            .classes = {true, true, true, true},
            .forbidExcludes = true,
            .excludes = std::string(kDefaultExcludes),
            .requireAllTypes = true,
            .forbidRepeat = true,
        };
    }
};

// A readable, bounded rendering of typed text for the action log: control characters escaped, long
// text cut.
std::string describe(const QString &text) {
    QString out;
    for (QChar c : text.left(24)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out +=
                QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    if (text.size() > 24)
        out += QStringLiteral("... (%1 chars)").arg(text.size());
    return '"' + out.toStdString() + '"';
}

std::string describe(const Settings &s) {
    std::ostringstream out;
    out << "length " << s.length << ", range " << static_cast<int>(s.charRange) << ", classes "
        << s.classes[0] << s.classes[1] << s.classes[2] << s.classes[3] << ", forbidExcludes "
        << s.forbidExcludes << ", excludes " << describe(QString::fromStdString(s.excludes)) << ", allTypes "
        << s.requireAllTypes << ", noRepeat " << s.forbidRepeat;
    return out.str();
}

// What an action should do to the generator and the notification bars.
enum class Effect {
    none,       // changes nothing and shows no bar
    generation, // exactly one generation: a failure shows one danger bar, a success none
    edits,      // any number of generations up to `maxGenerations`
    copy,       // no generation; one copied bar
};

struct Expectation {
    Effect effect = Effect::none;
    int maxGenerations = 0;
    Settings settings;
    // Where the keyboard focus must be afterwards, if it matters.
    QWidget *focus = nullptr;
};

class Soak {
public:
    Soak(std::uint32_t seed, int actions)
        : _seed(seed)
        , _actionCount(actions)
        , _rng(seed)
        , _draws(std::make_shared<std::mt19937>(seed ^ 0x9e3779b9u)) {
        auto draws = _draws;
        _page = std::make_unique<MyHomePage>(texts::title, [draws]() -> std::unique_ptr<RandomSource> {
            return std::make_unique<SeededRandom>(draws);
        });
        test::showAt(_page.get(), 1000, 800);
        findWidgets();
    }

    // Runs every action; returns the failure report, or an empty string when every check held.
    std::string run() {
        if (!_missing.empty())
            return "widgets not found: " + _missing;
        checkScreen();
        if (!_problems.empty())
            return report(-1);
        for (int i = 0; i < _actionCount; ++i) {
            runAction();
            if (!_problems.empty())
                return report(i);
        }
        return {};
    }

    // How far the run got into the interesting states, so that a change that starves them shows.
    std::string summary() const {
        return std::to_string(_log.size()) + " actions, " + std::to_string(_customActions) + " under " +
               texts::custom.toStdString() + ", " + std::to_string(_failureBars) + " failed generations, " +
               std::to_string(_copyBars) + " copies";
    }

private:
    using Action = std::string (Soak::*)(Expectation &);
    struct WeightedAction {
        int weight;
        Action action;
    };

    void findWidgets() {
        auto find = [this](auto *&widget, const char *name) {
            widget =
                _page->findChild<std::remove_reference_t<decltype(*widget)> *>(QString::fromLatin1(name));
            if (!widget)
                _missing += std::string(name) + ' ';
        };
        find(_password, "passwordEdit");
        find(_copy, "copyButton");
        find(_generate, "generateButton");
        find(_table, "charList");
        find(_lengthLabel, "lengthLabel");
        find(_slider, "lengthSlider");
        const char *presets[] = {"std64Toggle", "ext88Toggle", "customToggle"};
        for (std::size_t i = 0; i < _presets.size(); ++i)
            find(_presets[i], presets[i]);
        const char *classes[] = {"upperCaseToggle", "lowerCaseToggle", "digitToggle", "symbolToggle"};
        for (std::size_t i = 0; i < _classes.size(); ++i)
            find(_classes[i], classes[i]);
        find(_excludes, "excludesEdit");
        find(_forbidExcludes, "forbidExcludesButton");
        find(_requireAllTypes, "requireAllTypesToggle");
        find(_forbidRepeat, "forbidRepeatToggle");
        find(_reset, "resetButton");
        find(_body, "body");
        find(_content, "content");
    }

    const PasswordGenerator &generator() const { return _page->generator(); }
    bool custom() const { return generator().charRange() == CharRange::custom; }

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(_rng); }
    template <typename T, std::size_t N> const T &pick(const T (&items)[N]) { return items[below(int(N))]; }

    void problem(const std::string &what) { _problems.push_back(what); }

    // ---- actions ---------------------------------------------------------------------------------------

    static void tap(QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    std::string tapPreset(Expectation &e) {
        const int i = below(3);
        const CharRange range = std::array{CharRange::std64, CharRange::ext88, CharRange::custom}[i];
        if (generator().charRange() != range) {
            e.effect = Effect::generation;
            e.settings.charRange = range;
        }
        tap(_presets[i]);
        return "tap " + _presets[i]->text().toStdString();
    }

    std::string tapClass(Expectation &e) {
        const int i = below(4);
        if (custom()) {
            e.effect = Effect::generation;
            e.settings.classes[i] = !e.settings.classes[i];
        }
        tap(_classes[i]);
        return "tap " + _classes[i]->text().toStdString();
    }

    std::string tapStrictness(Expectation &e) {
        e.effect = Effect::generation;
        Chip *chip = chance(0.5) ? _requireAllTypes : _forbidRepeat;
        bool &setting = chip == _requireAllTypes ? e.settings.requireAllTypes : e.settings.forbidRepeat;
        setting = !setting;
        tap(chip);
        return "tap " + chip->text().toStdString();
    }

    std::string copy(Expectation &e) {
        e.effect = Effect::copy;
        QGuiApplication::clipboard()->clear();
        tap(_copy);
        return "tap コピー";
    }

    std::string generate(Expectation &e) {
        e.effect = Effect::generation;
        e.focus = _password;
        tap(_generate);
        return "tap 生成";
    }

    std::string reset(Expectation &e) {
        e.effect = Effect::generation;
        e.settings = Settings::resetValues();
        tap(_reset);
        return "tap 設定をリセットする";
    }

    static int stopOf(double length) { return static_cast<int>(std::lround((length - 4) / 2)); }
    static double lengthOfStop(int stop) { return 4 + 2.0 * stop; }

    // The stop whose centre is nearest to `x`, as a press there should choose.
    int nearestStop(int x) const {
        int best = 0;
        for (int stop = 1; stop <= 14; ++stop)
            if (std::abs(_slider->xOfStop(stop) - x) < std::abs(_slider->xOfStop(best) - x))
                best = stop;
        return best;
    }

    void expectStop(Expectation &e, int stop) {
        if (stop != stopOf(e.settings.length)) {
            e.effect = Effect::generation;
            e.settings.length = lengthOfStop(stop);
        }
    }

    std::string sliderKey(Expectation &e) {
        struct Key {
            Qt::Key key;
            const char *name;
            int step; // stops moved; ±99 for the ends
        };
        static const Key keys[] = {{Qt::Key_Right, "Right", 1},   {Qt::Key_Left, "Left", -1},
                                   {Qt::Key_Up, "Up", 1},         {Qt::Key_Down, "Down", -1},
                                   {Qt::Key_PageUp, "PageUp", 1}, {Qt::Key_PageDown, "PageDown", -1},
                                   {Qt::Key_Home, "Home", -99},   {Qt::Key_End, "End", 99}};
        const Key &key = pick(keys);
        expectStop(e, std::clamp(stopOf(e.settings.length) + key.step, 0, 14));
        QTest::keyClick(_slider, key.key);
        return std::string("slider key ") + key.name;
    }

    std::string sliderClick(Expectation &e) {
        // Half the presses land on a stop, half anywhere on the slider.
        const int x = chance(0.5) ? static_cast<int>(std::lround(_slider->xOfStop(below(15))))
                                  : below(_slider->width());
        expectStop(e, nearestStop(x));
        QTest::mouseClick(_slider, Qt::LeftButton, {}, QPoint(x, _slider->height() / 2));
        return "slider click at x " + std::to_string(x) + " of " + std::to_string(_slider->width());
    }

    std::string sliderDrag(Expectation &e) {
        const int y = _slider->height() / 2;
        const QPoint from(below(_slider->width()), y);
        std::vector<QPoint> path;
        for (int n = 1 + below(8); n > 0; --n)
            path.emplace_back(below(_slider->width() + 80) - 40, y); // may run past either end
        e.effect = Effect::edits;
        e.maxGenerations = 1 + static_cast<int>(path.size());
        e.settings.length = lengthOfStop(nearestStop(std::clamp(path.back().x(), 0, _slider->width())));
        test::drag(_slider, from, path);
        std::string out = "slider drag from x " + std::to_string(from.x()) + " through";
        for (QPoint p : path)
            out += ' ' + std::to_string(p.x());
        return out;
    }

    // Editing the exclusion text: regenerates on every change of the text, only when the field is
    // enabled (under the custom preset).
    void expectEdits(Expectation &e, int keystrokes) {
        if (!custom())
            return;
        e.effect = Effect::edits;
        e.maxGenerations = keystrokes;
    }

    // A click somewhere in the exclusion field, which focuses it and places the cursor.
    void clickIntoExcludes() {
        QTest::mouseClick(_excludes, Qt::LeftButton, {},
                          QPoint(below(_excludes->width()), _excludes->height() / 2));
    }

    // Key presses that carry `text`, one character at a time: printable ASCII as the key that makes it,
    // anything else (accents, control characters) as a key the layout does not name.
    static void typeCharacters(QWidget *widget, const QString &text) {
        for (QChar c : text) {
            if (c.unicode() > 0x20 && c.unicode() < 0x7f) {
                QTest::keyClick(widget, static_cast<char>(c.unicode()));
                continue;
            }
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(widget, &event);
            }
        }
    }

    std::string typeText(Expectation &e) {
        static const QString pieces[] = {
            QStringLiteral("a"),    QStringLiteral("Z"),      QStringLiteral("7"),    QStringLiteral("!"),
            QStringLiteral("~"),    QStringLiteral(" "),      QStringLiteral("xyz"),  QStringLiteral("09"),
            QStringLiteral("\\\""), QStringLiteral("\x01\t"), QStringLiteral("\x1b"), QStringLiteral("\x7f"),
            QStringLiteral("é"),    QStringLiteral("ß")};
        // The pieces above, or any printable ASCII character.
        const QString text = chance(0.3) ? QString(QChar(0x21 + below(94))) : pick(pieces);
        clickIntoExcludes();
        expectEdits(e, static_cast<int>(text.size()));
        typeCharacters(_excludes, text);
        return "type " + describe(text) + " into the exclusions";
    }

    std::string composeJapanese(Expectation &e) {
        static const QString words[] = {QStringLiteral("あいう"),     QStringLiteral("漢字"),
                                        QStringLiteral("パスワード"), QStringLiteral("ｱｲｳ１２３"),
                                        QStringLiteral("😀👍"),         QStringLiteral("除外")};
        const QString word = pick(words);
        clickIntoExcludes();
        expectEdits(e, 1);
        // As an input method does it: the word composed in steps, then committed, all sent to whatever
        // holds the focus (the field only if the click could focus it, else perhaps the password field).
        // Platforms ask first, and both fields refuse composition; this is an input method that sends
        // anyway, which the read-only field must ignore.
        QObject *target = QGuiApplication::focusObject();
        if (!target)
            return "compose " + describe(word) + " with nothing focused";
        for (int n = 1; n <= word.size(); ++n) {
            QInputMethodEvent preedit(word.left(n), {});
            QCoreApplication::sendEvent(target, &preedit);
        }
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(word);
        QCoreApplication::sendEvent(target, &commit);
        return "compose " + describe(word) + " into " + target->objectName().toStdString();
    }

    std::string deleteText(Expectation &e) {
        struct Edit {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *name;
        };
        static const Edit edits[] = {{Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
                                     {Qt::Key_Delete, Qt::NoModifier, "Delete"},
                                     {Qt::Key_Home, Qt::NoModifier, "Home"},
                                     {Qt::Key_End, Qt::NoModifier, "End"},
                                     {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
                                     {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
                                     {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
                                     {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
                                     {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"}};
        clickIntoExcludes();
        const int count = 1 + below(4);
        expectEdits(e, count);
        std::string out = "keys";
        for (int n = 0; n < count; ++n) {
            const Edit &edit = pick(edits);
            QTest::keyClick(_excludes, edit.key, edit.modifiers);
            out += std::string(" ") + edit.name;
        }
        return out + " in the exclusions";
    }

    std::string paste(Expectation &e) {
        QString text;
        if (chance(0.2)) {
            // A long paste: Japanese, digits, symbols and control characters, thousands of them.
            const int repeats = 500 + below(2000);
            for (int n = 0; n < repeats; ++n)
                text += QStringLiteral("漢字%1\x02#\n").arg(n % 10);
        } else {
            static const QString snippets[] = {QStringLiteral("abc"),
                                               QStringLiteral("Il10O8B3Egqvu!|[]{}"),
                                               QStringLiteral("0123456789"),
                                               QStringLiteral("パス\r\nワード"),
                                               QString::fromLatin1("\x00\x01\x1f", 3),
                                               QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")};
            text = pick(snippets);
        }
        QGuiApplication::clipboard()->setText(text);
        clickIntoExcludes();
        if (chance(0.5))
            QTest::keyClick(_excludes, Qt::Key_A, Qt::ControlModifier);
        expectEdits(e, 1);
        QTest::keyClick(_excludes, Qt::Key_V, Qt::ControlModifier);
        return "paste " + describe(text) + " into the exclusions";
    }

    // Edits as screen readers, on-screen keyboards and voice control make them: through the field's
    // accessible interface, which sets the text whether or not the field is enabled (a disabled field puts
    // it back). Each changes the text at most once, so it regenerates at most once.
    std::string assistiveEdit(Expectation &e) {
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(_excludes);
        QAccessibleEditableTextInterface *editable = field ? field->editableTextInterface() : nullptr;
        if (!editable) {
            problem("the exclusion field has no editable text interface");
            return "edit the exclusions through assistive technology";
        }
        static const QString pieces[] = {QStringLiteral("a"), QStringLiteral("0!"), QStringLiteral("漢字"),
                                         QStringLiteral("Il10O8B3Egqvu!|[]{}"), QString()};
        const QString piece = pick(pieces);
        const int size = static_cast<int>(_excludes->text().size());
        const int start = below(size + 1);
        const int end = start + below(size - start + 1);
        const std::string range = std::to_string(start) + ".." + std::to_string(end);
        e.effect = Effect::edits;
        e.maxGenerations = 1;
        switch (below(4)) {
        case 0:
            editable->insertText(start, piece);
            return "assistive insertText " + describe(piece) + " at " + std::to_string(start);
        case 1:
            editable->deleteText(start, end);
            return "assistive deleteText " + range;
        case 2:
            editable->replaceText(start, end, piece);
            return "assistive replaceText " + range + " with " + describe(piece);
        default:
            field->setText(QAccessible::Value, piece);
            return "assistive value " + describe(piece);
        }
    }

    std::string submit(Expectation &) {
        QTest::keyClick(_excludes, Qt::Key_Return);
        return "Enter in the exclusions";
    }

    std::string toggleExcludes(Expectation &e) {
        if (custom()) {
            e.effect = Effect::generation;
            e.settings.forbidExcludes = !e.settings.forbidExcludes;
        }
        tap(_forbidExcludes);
        return "tap the exclusion icon button";
    }

    std::string typeIntoPassword(Expectation &) {
        typeCharacters(_password, QStringLiteral("x1 "));
        QTest::keyClick(_password, Qt::Key_Backspace);
        return "type into the password field";
    }

    std::string resize(Expectation &) {
        static const int edges[] = {400, 600, 601, 840, 841, 960, 1008, 1400};
        const int width = chance(0.5) ? pick(edges) : 400 + below(1001);
        const int height = 300 + below(700);
        _page->resize(width, height);
        QCoreApplication::processEvents();
        return "resize to " + std::to_string(width) + "x" + std::to_string(height);
    }

    std::string dismissBar(Expectation &) {
        SnackBar *bar = _page->snackBarHost().current();
        if (!bar || !bar->isVisible())
            return "no bar to dismiss";
        tap(bar->action());
        _expectNoBar = true;
        return "tap × on " + describe(bar->message());
    }

    static constexpr WeightedAction kActions[] = {
        {10, &Soak::tapPreset},     {12, &Soak::tapClass},        {8, &Soak::tapStrictness},
        {6, &Soak::copy},           {6, &Soak::generate},         {2, &Soak::reset},
        {8, &Soak::sliderKey},      {6, &Soak::sliderClick},      {2, &Soak::sliderDrag},
        {14, &Soak::typeText},      {3, &Soak::composeJapanese},  {8, &Soak::deleteText},
        {3, &Soak::paste},          {4, &Soak::assistiveEdit},    {2, &Soak::submit},
        {5, &Soak::toggleExcludes}, {1, &Soak::typeIntoPassword}, {4, &Soak::resize},
        {2, &Soak::dismissBar},
    };

    void runAction() {
        int total = 0;
        for (const WeightedAction &a : kActions)
            total += a.weight;
        int roll = below(total);
        Action action = kActions[0].action;
        for (const WeightedAction &a : kActions) {
            if (roll < a.weight) {
                action = a.action;
                break;
            }
            roll -= a.weight;
        }

        markBarsSeen();
        const Settings before = Settings::of(generator());
        Expectation expected;
        expected.settings = before;
        _expectNoBar = false;
        _log.push_back((this->*action)(expected));

        const Settings after = Settings::of(generator());
        if (expected.effect == Effect::edits && before.excludes != after.excludes)
            expected.settings.excludes = after.excludes; // what was typed is checked against the field
        checkEffect(expected, before, after);
        // What the event loop would do next: delete the bars that were replaced, lay out, repaint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        checkScreen();
    }

    // ---- checks ----------------------------------------------------------------------------------------

    void markBarsSeen() {
        for (SnackBar *bar : _page->findChildren<SnackBar *>())
            bar->setProperty("soakSeen", true);
    }
    std::vector<SnackBar *> newBars() const {
        std::vector<SnackBar *> bars;
        for (SnackBar *bar : _page->findChildren<SnackBar *>())
            if (!bar->property("soakSeen").toBool())
                bars.push_back(bar);
        return bars;
    }

    void checkEffect(const Expectation &e, const Settings &before, const Settings &after) {
        if (!(after == e.settings))
            problem("settings are {" + describe(after) + "}, expected {" + describe(e.settings) + "}");
        if (e.focus && QApplication::focusWidget() != e.focus)
            problem("keyboard focus is not on " + e.focus->objectName().toStdString());
        if (QWidget *focus = QApplication::focusWidget(); focus && !focus->isEnabled())
            problem("the disabled " + focus->objectName().toStdString() + " holds the keyboard focus");

        const std::vector<SnackBar *> bars = newBars();
        const bool failed = !generator().statusGenerated();
        _customActions += custom();
        for (SnackBar *bar : bars)
            (bar->message() == texts::copiedToClipboard ? _copyBars : _failureBars) += 1;
        SnackBar *current = _page->snackBarHost().current();
        const auto currentIs = [&](const QString &message) {
            return current && current->isVisible() && current->message() == message && !bars.empty() &&
                   bars.back() == current;
        };
        switch (e.effect) {
        case Effect::none:
            if (!bars.empty())
                problem("a bar appeared: " + describe(bars.back()->message()));
            if (!(after == before))
                problem("settings changed");
            break;
        case Effect::generation:
            if (failed && (bars.size() != 1 || !currentIs(texts::failedToGenerate)))
                problem("a failed generation shows " + std::to_string(bars.size()) +
                        " new bars, not the danger bar");
            if (!failed && !bars.empty())
                problem("a successful generation showed a bar: " + describe(bars.back()->message()));
            break;
        case Effect::edits:
            if (static_cast<int>(bars.size()) > e.maxGenerations)
                problem(std::to_string(bars.size()) + " bars for at most " +
                        std::to_string(e.maxGenerations) + " generations");
            for (SnackBar *bar : bars)
                if (bar->message() != texts::failedToGenerate)
                    problem("an edit showed " + describe(bar->message()));
            if (failed && !(after == before) && !currentIs(texts::failedToGenerate))
                problem("the edit ended in a failed generation but the danger bar is not shown");
            break;
        case Effect::copy: {
            if (bars.size() != 1 || !currentIs(texts::copiedToClipboard))
                problem("copying shows " + std::to_string(bars.size()) + " new bars, not the copied bar");
            const QString clipboard = QGuiApplication::clipboard()->text();
            if (clipboard != _password->text() || clipboard.toStdString() != generator().password())
                problem("the clipboard holds " + describe(clipboard) + ", the field shows " +
                        describe(_password->text()));
            break;
        }
        }
        if (_expectNoBar && current && current->isVisible())
            problem("the dismissed bar is still shown");
    }

    static QRgb expectedCellColor(const CharStatus &s) {
        if (s.used)
            return s.available ? 0xFFFFEB3B : 0xFFE91E63;
        return s.available ? 0xFFFFFFFF : 0x00000000;
    }

    void checkTable() {
        const PasswordGenerator &g = generator();
        const std::vector<CharStatus> &cells = _table->cells();
        const std::vector<CharStatus> &list = g.charList();
        if (cells.size() != list.size()) {
            problem("the table has " + std::to_string(cells.size()) + " cells");
            return;
        }
        const std::vector<QRect> rects = _table->cellRects();
        if (rects.size() != cells.size()) {
            problem("the table lays out " + std::to_string(rects.size()) + " cells");
            return;
        }
        const QString shown = _password->text();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const CharStatus &cell = cells[i];
            if (cell.c != list[i].c || cell.available != list[i].available || cell.used != list[i].used)
                problem("cell " + list[i].c + " has flags " + std::to_string(cell.available) +
                        std::to_string(cell.used) + ", the generator " + std::to_string(list[i].available) +
                        std::to_string(list[i].used));
            if (cell.used != shown.contains(QString::fromStdString(cell.c)))
                problem("cell " + cell.c + " is marked used=" + std::to_string(cell.used) +
                        " beside password " + describe(shown));
            if (CharTable::cellColor(cell).rgba() != expectedCellColor(cell))
                problem("cell " + cell.c + " has the wrong colour");
            if (!_table->rect().contains(rects[i]))
                problem("cell " + cell.c + " lies outside the table at width " +
                        std::to_string(_table->width()));
        }
        if (!_problems.empty())
            return;
        // What is painted: each cell's corner in the rendered table; transparent cells show the panel.
        const QImage image = test::render(_table);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QRgb color = expectedCellColor(cells[i]);
            const QColor expected = QColor::fromRgba(qAlpha(color) ? color : theme::kTablePanel);
            const QColor painted = image.pixelColor(rects[i].topLeft());
            if (!test::near(painted, expected))
                problem("cell " + cells[i].c + " is painted " + painted.name(QColor::HexArgb).toStdString() +
                        ", expected " + expected.name(QColor::HexArgb).toStdString());
        }
    }

    void checkSettingsShown() {
        const PasswordGenerator &g = generator();
        const bool isCustom = custom();
        const long n = std::lround(g.length());
        const QString lengthText = (n < 10 ? QStringLiteral(" ") : QString()) + QString::number(n);
        if (_lengthLabel->text() != lengthText)
            problem("the length label reads " + describe(_lengthLabel->text()) + " for length " +
                    std::to_string(g.length()));
        if (_slider->stopValue() != g.length())
            problem("the slider stands at " + std::to_string(_slider->stopValue()));
        if (g.statusGenerated() && _password->text().size() != n)
            problem("the password has " + std::to_string(_password->text().size()) +
                    " characters at length " + std::to_string(n));

        const std::array ranges = {CharRange::std64, CharRange::ext88, CharRange::custom};
        for (std::size_t i = 0; i < _presets.size(); ++i)
            if (_presets[i]->isSelected() != (g.charRange() == ranges[i]) || !_presets[i]->isEnabled())
                problem("preset chip " + _presets[i]->text().toStdString() + " shows the wrong state");
        const Settings s = Settings::of(g);
        for (std::size_t i = 0; i < _classes.size(); ++i)
            if (_classes[i]->isSelected() != s.classes[i] || _classes[i]->isEnabled() != isCustom)
                problem("class chip " + _classes[i]->text().toStdString() + " shows the wrong state");
        if (_requireAllTypes->isSelected() != g.requireAllTypes() || !_requireAllTypes->isEnabled())
            problem("the all-types chip shows the wrong state");
        if (_forbidRepeat->isSelected() != g.forbidRepeat() || !_forbidRepeat->isEnabled())
            problem("the no-repeat chip shows the wrong state");

        if (_excludes->text().toStdString() != g.excludes())
            problem("the exclusion field shows " + describe(_excludes->text()) + ", the generator holds " +
                    describe(QString::fromStdString(g.excludes())));
        if (_excludes->isEnabled() != isCustom || _forbidExcludes->isEnabled() != isCustom)
            problem(
                "the exclusion field or its button is enabled outside the custom preset, or disabled in it");
        const bool excluding = isCustom && g.forbidExcludes();
        if (_excludes->palette().color(QPalette::Active, QPalette::Text).rgba() !=
            (excluding ? 0xFF000000 : 0x61000000))
            problem("the exclusion text has the wrong colour");
        if (_forbidExcludes->icon() != (g.forbidExcludes() ? Icon::checkCircle : Icon::unpublished) ||
            _forbidExcludes->color().rgba() != (excluding ? 0xFF009688 : 0x61000000))
            problem("the exclusion icon button shows the wrong icon or colour");
    }

    void checkBarsAndLayout() {
        std::vector<SnackBar *> visible;
        for (SnackBar *bar : _page->findChildren<SnackBar *>())
            if (bar->isVisible())
                visible.push_back(bar);
        if (visible.size() > 1)
            problem(std::to_string(visible.size()) + " notification bars are visible");
        if (visible.size() == 1) {
            SnackBar *bar = visible.front();
            if (bar != _page->snackBarHost().current())
                problem("a bar is visible that the host no longer holds");
            const QRect body(_body->mapTo(_body->window(), QPoint()), _body->size());
            const QRect shown(bar->mapTo(bar->window(), QPoint()), bar->size());
            if (shown.width() != body.width() || shown.bottom() != body.bottom())
                problem("the bar does not span the bottom of the body after a resize");
        }

        const int w = _body->width();
        const int padding = w > 840 ? 24 : w > 600 ? 18 : 12;
        const QWidget *page = _content->parentWidget();
        const int left = _content->x();
        const int right = page->width() - _content->x() - _content->width();
        if (_content->y() != padding || _content->width() > 960 || std::abs(left - right) > 1)
            problem("the content box is not padded by " + std::to_string(padding) +
                    " and centred at body width " + std::to_string(w));
    }

    void checkScreen() {
        if (_password->text().toStdString() != generator().password())
            problem("the password field shows " + describe(_password->text()) + ", the generator holds " +
                    describe(QString::fromStdString(generator().password())));
        checkTable();
        checkSettingsShown();
        checkBarsAndLayout();
    }

    std::string report(int failedAction) const {
        std::ostringstream out;
        out << "soak failed "
            << (failedAction < 0 ? std::string("at start-up")
                                 : "after action " + std::to_string(failedAction + 1))
            << " (seed " << _seed << ")\n";
        out << "replay: QUILLMINT_SOAK_SEED=" << _seed << " QUILLMINT_SOAK_ACTIONS=" << failedAction + 1
            << " tests/soak_test\n";
        for (const std::string &p : _problems)
            out << "  " << p << '\n';
        out << "actions:\n";
        for (std::size_t i = 0; i < _log.size(); ++i)
            out << "  " << i + 1 << ". " << _log[i] << '\n';
        return out.str();
    }

    std::uint32_t _seed;
    int _actionCount;
    std::mt19937 _rng;
    std::shared_ptr<std::mt19937> _draws;
    std::unique_ptr<MyHomePage> _page;
    std::vector<std::string> _log;
    std::vector<std::string> _problems;
    bool _expectNoBar = false;
    std::string _missing;
    int _customActions = 0;
    int _failureBars = 0;
    int _copyBars = 0;

    QLineEdit *_password = nullptr;
    MaterialButton *_copy = nullptr;
    MaterialButton *_generate = nullptr;
    CharTable *_table = nullptr;
    QLabel *_lengthLabel = nullptr;
    StopSlider *_slider = nullptr;
    std::array<Chip *, 3> _presets{};
    std::array<Chip *, 4> _classes{};
    QLineEdit *_excludes = nullptr;
    IconButton *_forbidExcludes = nullptr;
    Chip *_requireAllTypes = nullptr;
    Chip *_forbidRepeat = nullptr;
    MaterialButton *_reset = nullptr;
    QScrollArea *_body = nullptr;
    QWidget *_content = nullptr;
};

TEST(Soak, TheScreenShowsTheGeneratorAfterEveryAction) {
    bool ok = false;
    const std::uint32_t envSeed = qEnvironmentVariable("QUILLMINT_SOAK_SEED").toUInt(&ok);
    const std::uint32_t seed = ok ? envSeed : kDefaultSeed;
    const int envActions = qEnvironmentVariableIntValue("QUILLMINT_SOAK_ACTIONS", &ok);
    const int actions = ok ? envActions : kDefaultActions;
    std::cout << "soak: seed " << seed << ", " << actions << " actions\n";

    Soak soak(seed, actions);
    const std::string failure = soak.run();
    EXPECT_TRUE(failure.empty()) << failure;
    std::cout << "soak: " << soak.summary() << '\n';
}

} // namespace
} // namespace quillmint
