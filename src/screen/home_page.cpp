#include "screen/home_page.h"

#include "platform/clipboard.h"
#include "platform/clipboard_copy.h"
#include "platform/secret_clipboard_guard.h"
#include "platform/secret_string.h"
#include "screen/char_table.h"
#include "screen/screen_texts.h"
#include "screen/strength_levels.h"
#include "ui/ui.h"
#include "widgets/announcer.h"
#include "widgets/chip.h"
#include "widgets/direct_key_line_edit.h"
#include "widgets/flow_layout.h"
#include "widgets/focus_node.h"
#include "widgets/icon_widgets.h"
#include "widgets/level_bar.h"
#include "widgets/material_button.h"
#include "widgets/outlined_field.h"
#include "widgets/page_frame.h"
#include "widgets/scaffold.h"
#include "widgets/secret_copy_line_edit.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_host.h"
#include "widgets/stop_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace quillmint {

// A preset chip: selected when the generator's character range is `range`.
struct PresetRow {
    const char *objectName;
    QString label;
    CharRange range;
};

// A chip that shows and sets one boolean setting of the generator.
struct SwitchRow {
    const char *objectName;
    QString label;
    bool (PasswordGenerator::*get)() const;
    void (PasswordGenerator::*set)(bool);
};

namespace {

constexpr int kSectionSpacing = 24;
constexpr int kRowSpacing = 24;
// Between the result row and the strength readout beneath it.
constexpr int kEntropyGap = 4;
constexpr int kPasswordFieldWidth = 480;
constexpr int kLengthGroupMaxWidth = 360;
constexpr int kPresetGroupMinWidth = 360;
constexpr int kExcludesFieldWidth = 360;
// The lengths the slider offers: the even values from 4 to 32.
constexpr double kShortestLength = 4;
constexpr double kLongestLength = 32;
constexpr int kLengthDivisions = 14;
// What both text fields tell input methods from the start, besides refusing composition (DirectKeyLineEdit):
// Latin text, nothing predicted or capitalised. The password field adds that what it holds is sensitive, not
// to be stored.
constexpr Qt::InputMethodHints kExcludesHints =
    Qt::ImhPreferLatin | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
constexpr Qt::InputMethodHints kPasswordHints = kExcludesHints | Qt::ImhSensitiveData;

// In the order the screen shows them.
const std::vector<PresetRow> &presetRows() {
    static const std::vector<PresetRow> rows = {
        {"std64Toggle", texts::std64, CharRange::std64},
        {"ext88Toggle", texts::ext88, CharRange::ext88},
        {"customToggle", texts::custom, CharRange::custom},
    };
    return rows;
}

const std::vector<SwitchRow> &classRows() {
    static const std::vector<SwitchRow> rows = {
        {"upperCaseToggle", texts::upperCase, &PasswordGenerator::requireUpperCase,
         &PasswordGenerator::setRequireUpperCase},
        {"lowerCaseToggle", texts::lowerCase, &PasswordGenerator::requireLowerCase,
         &PasswordGenerator::setRequireLowerCase},
        {"digitToggle", texts::digit, &PasswordGenerator::requireDigit, &PasswordGenerator::setRequireDigit},
        {"symbolToggle", texts::symbol, &PasswordGenerator::requireSymbol,
         &PasswordGenerator::setRequireSymbol},
    };
    return rows;
}

const std::vector<SwitchRow> &strictnessRows() {
    static const std::vector<SwitchRow> rows = {
        {"requireAllTypesToggle", texts::requireAllTypes, &PasswordGenerator::requireAllTypes,
         &PasswordGenerator::setRequireAllTypes},
        {"forbidRepeatToggle", texts::forbidRepeat, &PasswordGenerator::forbidRepeat,
         &PasswordGenerator::setForbidRepeat},
    };
    return rows;
}

// Sets what assistive technology reads for `widget` only when it changes, so that a redraw that changes
// nothing announces nothing.
void updateAccessibleDescription(QWidget *widget, const QString &description) {
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

// A section: a plain widget whose children flow in rows `kRowSpacing` apart.
QWidget *flowSection(const QString &name, QWidget *parent,
                     FlowLayout::RunAlignment alignment = FlowLayout::RunAlignment::start) {
    auto *section = new QWidget(parent);
    section->setObjectName(name);
    new FlowLayout(section, kRowSpacing, kRowSpacing, alignment);
    return section;
}

} // namespace

MyHomePage::MyHomePage(const QString &title, RandomSourceFactory randomSource,
                       ClipboardCopy::Platform clipboard, QWidget *parent)
    : QMainWindow(parent)
    , _title(title)
    , _generator([this](const std::string &text) { _clipboardCopy->copy(text); }, std::move(randomSource)) {
    setObjectName(QStringLiteral("myHomePage"));
    setWindowTitle(title);
    _focusNode = new FocusNode(this);

    auto *body = new QScrollArea;
    body->setObjectName(QStringLiteral("body"));
    body->setFrameShape(QFrame::NoFrame);
    body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body->setWidgetResizable(true);
    // Clicks on buttons and chips leave the keyboard focus where it was, as the scroll area would
    // otherwise take it.
    body->setFocusPolicy(Qt::NoFocus);

    auto *page = new PageFrame(body);
    page->setObjectName(QStringLiteral("page"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(kSectionSpacing);
    for (QWidget *section :
         {_result(), _charList(), _basicSettings(), _charRangeDetails(), _paranoids(), _reset()})
        sections->addWidget(section);
    sections->addStretch(1);
    page->setContent(content);
    body->setWidget(page);

    auto *scaffold = new Scaffold(_title, body, this);
    scaffold->setObjectName(QStringLiteral("scaffold"));
    setCentralWidget(scaffold);
    _snackBarHost = new SnackBarHost(body);
    _clipboardCopy = new ClipboardCopy(this, std::move(clipboard));
    _clipboardCopy->setObjectName(QStringLiteral("clipboardCopy"));
    connect(_clipboardCopy, &ClipboardCopy::answered, this, [host = _snackBarHost](bool copied) {
        host->show(copied ? buildSnackBar(texts::copiedToClipboard)
                          : buildSnackBar(texts::notCopiedToClipboard, Meanings::danger));
    });
    _announcer = new Announcer(this);
    // A new level is told once, wherever the focus is, as the reset is: the strength bar never has the focus,
    // and a screen reader speaks a renamed control only when it has.
    connect(_strengthBar, &LevelBar::levelChanged, _announcer, &Announcer::announce);

    // The password field has keyboard focus from the start.
    _focusNode->requestFocus();
    redraw();
}

template <typename Change> void MyHomePage::redrawStep(Change &&change) {
    std::forward<Change>(change)();
    redraw();
}

QWidget *MyHomePage::_result() {
    // The row of field and buttons, with the strength readout beneath it.
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("result"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kEntropyGap);
    QWidget *row = flowSection(QStringLiteral("resultRow"), section, FlowLayout::RunAlignment::end);

    // Nothing can be composed into, predicted from or learned from it by an input method.
    auto *edit = new SecretCopyLineEdit;
    _passwordField = new OutlinedField(texts::password, kPasswordFieldWidth, row, edit);
    _passwordField->setObjectName(QStringLiteral("passwordField"));
    edit->setObjectName(QStringLiteral("passwordEdit"));
    edit->setReadOnly(true);
    // Nothing edits a read-only field, assistive technology included (TextFieldAccessible refuses). Should
    // its text change all the same, the redraw puts the password back, so that the field always shows what
    // "コピー" copies.
    connect(edit, &QLineEdit::textChanged, this, [this] { redraw(); });
    edit->setInputMethodHints(kPasswordHints);
    // Every copy out of the field is a secret: a selection is written like "コピー" writes the password,
    // without a notification; with nothing selected the copy is the one "コピー" makes, notification and
    // answer included. What Qt copies out of the field without asking it is marked by the guard.
    connect(edit, &SecretCopyLineEdit::secretCopyRequested, this,
            [](const QString &text) { writeSecretText(text); });
    connect(edit, &SecretCopyLineEdit::copyRequested, this, [this] { _generator.copyToClipboard(); });
    new SecretClipboardGuard([edit] { return edit->text(); }, edit);
    edit->setFont(monospaceStyle().font(edit->font()));
    _focusNode->attach(edit);

    // Outside a redraw step: the generator's callback shows the notification.
    MaterialButton *copyButton = buildButton(row, "copyButton", Icon::contentCopy, texts::copy,
                                             [this] { _generator.copyToClipboard(); });
    MaterialButton *generateButton =
        buildButton(row, "generateButton", Icon::refresh, texts::generate, [this] {
            redrawStep([this] { _generator.generate(); });
            _focusNode->requestFocus();
        });

    for (QWidget *control : {static_cast<QWidget *>(_passwordField), static_cast<QWidget *>(copyButton),
                             static_cast<QWidget *>(generateButton)})
        row->layout()->addWidget(control);

    _entropyLabel = new QLabel(section);
    _entropyLabel->setObjectName(QStringLiteral("entropyLabel"));
    // In line with the text inside the password field, like a field's helper text.
    _entropyLabel->setIndent(OutlinedField::kPaddingHorizontal);
    // The strength as a level: a bar in the level's colour and its word, the bar starting where the
    // entropy line's text does.
    _strengthBar = new LevelBar(section);
    _strengthBar->setObjectName(QStringLiteral("strengthBar"));
    _strengthBar->setContentsMargins(OutlinedField::kPaddingHorizontal, 0, 0, 0);
    column->addWidget(row);
    column->addWidget(_entropyLabel);
    column->addWidget(_strengthBar);
    return section;
}

QWidget *MyHomePage::_charList() {
    _charTable = new CharTable;
    _charTable->setObjectName(QStringLiteral("charList"));
    _charTable->setAccessibleName(texts::charList);
    return _charTable;
}

QWidget *MyHomePage::_basicSettings() {
    QWidget *section = flowSection(QStringLiteral("basicSettings"), nullptr);

    auto *lengthGroup = new QWidget(section);
    lengthGroup->setObjectName(QStringLiteral("lengthGroup"));
    lengthGroup->setMaximumWidth(kLengthGroupMaxWidth);
    auto *row = new QHBoxLayout(lengthGroup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _lengthLabel = new QLabel(lengthGroup);
    _lengthLabel->setObjectName(QStringLiteral("lengthLabel"));
    monospaceStyle().applyTo(_lengthLabel);
    // Asks for the whole group's width, so that the group is as wide as it may be.
    _lengthSlider =
        new StopSlider(kShortestLength, kLongestLength, kLengthDivisions, kLengthGroupMaxWidth, lengthGroup);
    _lengthSlider->setObjectName(QStringLiteral("lengthSlider"));
    _lengthSlider->setAccessibleName(texts::passwordLength);
    connect(_lengthSlider, &QAbstractSlider::valueChanged, this,
            [this] { redrawStep([this] { _generator.setLength(_lengthSlider->stopValue()); }); });
    row->addWidget(_lengthLabel);
    row->addWidget(_lengthSlider, 1);
    lengthGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    QWidget *presetGroup = flowSection(QStringLiteral("presetGroup"), section);
    presetGroup->setMinimumWidth(kPresetGroupMinWidth);
    for (const PresetRow &preset : presetRows()) {
        // A radio group: a tap on the selected preset asks to deselect it, which is ignored.
        Chip *chip = buildToggle(presetGroup, preset.objectName, preset.label, /*selected=*/false,
                                 [this, range = preset.range](bool selected) {
                                     if (selected)
                                         redrawStep([this, range] { _generator.setCharRange(range); });
                                 });
        // One choice of three: radio buttons to assistive technology, and arrow keys move among them.
        chip->setAutoExclusive(true);
        presetGroup->layout()->addWidget(chip);
        _presetChips.emplace_back(chip, &preset);
    }

    section->layout()->addWidget(lengthGroup);
    section->layout()->addWidget(presetGroup);
    return section;
}

std::vector<std::pair<Chip *, const SwitchRow *>>
MyHomePage::addSwitchToggles(QWidget *section, const std::vector<SwitchRow> &rows) {
    std::vector<std::pair<Chip *, const SwitchRow *>> toggles;
    for (const SwitchRow &row : rows) {
        Chip *chip = buildToggle(section, row.objectName, row.label, /*selected=*/false, switchHandler(row));
        section->layout()->addWidget(chip);
        toggles.emplace_back(chip, &row);
    }
    return toggles;
}

std::function<void(bool)> MyHomePage::switchHandler(const SwitchRow &row) {
    return [this, set = row.set](bool selected) {
        redrawStep([this, set, selected] { (_generator.*set)(selected); });
    };
}

QWidget *MyHomePage::_charRangeDetails() {
    QWidget *section = flowSection(QStringLiteral("charRangeDetails"), nullptr);
    _classChips = addSwitchToggles(section, classRows());

    // An input method left on Japanese would type full-width "ｌ１" for "l1": keys reach this field as typed.
    _excludesField = new OutlinedField(texts::excludes, kExcludesFieldWidth, section, new DirectKeyLineEdit);
    _excludesField->setObjectName(QStringLiteral("excludesField"));
    QLineEdit *edit = _excludesField->lineEdit();
    edit->setObjectName(QStringLiteral("excludesEdit"));
    // Any text may be typed or pasted; only its ASCII characters matter to the generator, and full-width
    // forms of them, which pasted Japanese text may hold, count as those characters. Anything else is kept
    // and excludes nothing; the field's supporting text names it.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFont(monospaceStyle().font(edit->font()));
    edit->setInputMethodHints(kExcludesHints);
    // Every change of the text regenerates and redraws, so that the password shown is always the one
    // "コピー" copies: typing, paste, undo, input methods and assistive technology. redraw() sets the text
    // only with signals blocked.
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) {
        // A disabled field takes no input, assistive technology's edits included (TextFieldAccessible
        // refuses them). Should its text change all the same, the redraw puts the generator's text back.
        if (!edit->isEnabled()) {
            redraw();
            return;
        }
        redrawStep([this, &text] { _generator.setExcludes(text.toStdString()); });
    });
    // Submitting the field is a redraw step that changes nothing. Since every edit redraws already, the
    // screen is up to date and this redraw only keeps the submit behaviour that users know.
    connect(edit, &QLineEdit::returnPressed, this, [this] { redrawStep([] {}); });

    _forbidExcludesButton = new IconButton(Icon::checkCircle, Icon::unpublished);
    _excludesField->setTrailingButton(_forbidExcludesButton);
    _forbidExcludesButton->setObjectName(QStringLiteral("forbidExcludesButton"));
    _forbidExcludesButton->setAccessibleName(texts::forbidExcludes);
    connect(_forbidExcludesButton, &QAbstractButton::clicked, this,
            [this] { redrawStep([this] { _generator.setForbidExcludes(!_generator.forbidExcludes()); }); });
    section->layout()->addWidget(_excludesField);
    return section;
}

QWidget *MyHomePage::_paranoids() {
    QWidget *section = flowSection(QStringLiteral("paranoids"), nullptr);
    _strictnessChips = addSwitchToggles(section, strictnessRows());
    return section;
}

QWidget *MyHomePage::_reset() {
    QWidget *section = flowSection(QStringLiteral("reset"), nullptr);
    MaterialButton *button = buildButton(
        section, "resetButton", Icon::close, texts::reset,
        [this] {
            // The screen shows the reset only by what it changes; a screen reader hears it said, before
            // the strength level that the reset may bring back.
            _announcer->announce(texts::resetDone);
            redrawStep([this] { _generator.reset(); });
        },
        Meanings::danger);
    section->layout()->addWidget(button);
    return section;
}

void MyHomePage::showPassword() {
    QLineEdit *edit = _passwordField->lineEdit();
    const std::string &password = _generator.password();
    // Compared in place, so that an unchanged password makes no new copy.
    if (edit->text() == QLatin1String(password.data(), static_cast<qsizetype>(password.size())))
        return;
    const QSignalBlocker blocker(edit);
    QString previous = edit->text();
    edit->setText(QString::fromLatin1(password.data(), static_cast<qsizetype>(password.size())));
    // The field has let go of the previous password; what Qt copied of it elsewhere is beyond reach.
    wipe(previous);
}

void MyHomePage::redraw() {
    SnackBarHost *host = _snackBarHost;
    _generator.onFailureToGenerate(
        [host] { host->show(buildSnackBar(texts::failedToGenerate, Meanings::danger)); });
    // The notification waits for the clipboard's answer (see ClipboardCopy); until then no earlier one may
    // still claim a copy.
    _generator.onCopiedToClipboard([host, copy = _clipboardCopy] {
        if (copy->waiting())
            host->hideCurrent();
    });

    showPassword();
    // Both describe the current settings, so they change even when a generation fails.
    const std::optional<double> bits = _generator.entropyBits();
    _entropyLabel->setText(entropyText(bits));
    const StrengthLevel &level = strengthLevelOf(bits);
    const QString spokenStrength = strengthSpokenText(bits);
    _strengthBar->setLevel(strengthBarFraction(bits), QColor::fromRgba(meaningColors[level.meaning]),
                           level.word, spokenStrength);
    // Read with the password as the field's description, so that the strength is heard wherever the
    // password is: on tabbing in and after "生成".
    updateAccessibleDescription(_passwordField->lineEdit(), spokenStrength);
    _charTable->setCells(_generator.charList());
    updateAccessibleDescription(_charTable, charListDescription(_generator.charList()));

    _lengthLabel->setText(lengthLabelText(_generator.length()));
    {
        const QSignalBlocker blocker(_lengthSlider);
        _lengthSlider->setStopValue(_generator.length());
    }
    // The toggles' handlers were installed when they were built; only what they show changes here. The class
    // toggles apply only to the custom range, and are disabled otherwise.
    for (auto [chip, row] : _presetChips)
        chip->setSelected(_generator.charRange() == row->range);

    const bool custom = _generator.charRange() == CharRange::custom;
    for (auto [chip, row] : _classChips) {
        chip->setSelected((_generator.*row->get)());
        chip->setEnabled(custom);
    }

    {
        QLineEdit *edit = _excludesField->lineEdit();
        const QSignalBlocker blocker(edit);
        // Set only when it differs, so that the cursor and the typed text survive a redraw while typing.
        if (edit->text().toStdString() != _generator.excludes())
            edit->setText(QString::fromStdString(_generator.excludes()));
        _excludesField->setSupportingText(excludesNothingText(edit->text()));
    }
    // The field and its button colour themselves by these states.
    _excludesField->setEnabled(custom);
    _excludesField->setDimmed(!_generator.forbidExcludes());
    _forbidExcludesButton->setSwitchedOn(_generator.forbidExcludes());

    for (auto [chip, row] : _strictnessChips)
        chip->setSelected((_generator.*row->get)());
}

} // namespace quillmint
