#pragma once

// The one screen. MyHomePage owns the password generator and draws every section from it: the section
// builders create the widgets once, and redraw() sets each of them from the generator. A user action runs
// as a redraw step: one change to the generator, then redraw().

#include "core/password_generator.h"
#include "platform/clipboard_copy.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace quillmint {

class Announcer;
class CharTable;
class Chip;
class FocusNode;
class IconButton;
class LevelBar;
class MaterialButton;
class OutlinedField;
class SnackBarHost;
class StopSlider;
struct PresetRow;
struct SwitchRow;

class MyHomePage : public QMainWindow {
    Q_OBJECT
public:
    // `title` is the app bar's and the window's: the program gives its own (texts::title). `clipboard` is
    // what "コピー" asks of the system (see ClipboardCopy).
    explicit MyHomePage(const QString &title, RandomSourceFactory randomSource = makeSecureRandom,
                        ClipboardCopy::Platform clipboard = ClipboardCopy::Platform::system(),
                        QWidget *parent = nullptr);

    const PasswordGenerator &generator() const { return _generator; }
    SnackBarHost &snackBarHost() const { return *_snackBarHost; }

    // Sets every widget from the generator and registers the generator's callbacks anew.
    void redraw();

private:
    // Shows the generator's password in the password field when it differs from what the field shows.
    void showPassword();
    // A redraw step: apply `change` to the generator, then redraw the screen.
    template <typename Change> void redrawStep(Change &&change);

    QWidget *_result();
    QWidget *_charList();
    QWidget *_basicSettings();
    QWidget *_charRangeDetails();
    QWidget *_paranoids();
    QWidget *_reset();
    // Adds a toggle to `section` for each row of `rows`, with its handler; redraw() sets what they show.
    std::vector<std::pair<Chip *, const SwitchRow *>> addSwitchToggles(QWidget *section,
                                                                       const std::vector<SwitchRow> &rows);
    // The handler of a toggle that sets a switch of the generator in a redraw step.
    std::function<void(bool)> switchHandler(const SwitchRow &row);

    QString _title;
    PasswordGenerator _generator;
    // The keyboard focus of the password field. A child of the screen, released with it.
    FocusNode *_focusNode = nullptr;
    SnackBarHost *_snackBarHost = nullptr;
    // Writes "コピー"'s password and tells whether it reached the clipboard.
    ClipboardCopy *_clipboardCopy = nullptr;
    // Speaks what the screen shows no words for.
    Announcer *_announcer = nullptr;

    // Result section.
    OutlinedField *_passwordField = nullptr;
    QLabel *_entropyLabel = nullptr;
    LevelBar *_strengthBar = nullptr;
    // Character table.
    CharTable *_charTable = nullptr;
    // Length and character-set settings.
    QLabel *_lengthLabel = nullptr;
    StopSlider *_lengthSlider = nullptr;
    std::vector<std::pair<Chip *, const PresetRow *>> _presetChips;
    // Character-class details and exclusions.
    std::vector<std::pair<Chip *, const SwitchRow *>> _classChips;
    OutlinedField *_excludesField = nullptr;
    IconButton *_forbidExcludesButton = nullptr;
    // Strictness options.
    std::vector<std::pair<Chip *, const SwitchRow *>> _strictnessChips;
};

} // namespace quillmint
