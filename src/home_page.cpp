#include "home_page.h"

#include "accessible_widgets.h"
#include "char_table.h"
#include "chip.h"
#include "clipboard.h"
#include "flow_layout.h"
#include "fonts.h"
#include "icon_widgets.h"
#include "material_button.h"
#include "outlined_field.h"
#include "page_frame.h"
#include "secret_copy.h"
#include "snack_bar.h"
#include "snack_bar_host.h"
#include "stop_slider.h"
#include "ui.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace quillmint {
namespace {

constexpr QRgb kScaffoldColor = 0xFFFAFAFA;
constexpr QRgb kTextColor = 0xDD000000;
constexpr int kTextPixelSize = 14;
constexpr int kTitlePixelSize = 20;
constexpr int kAppBarPadding = 16;
constexpr int kAppBarShadowHeight = 6;

// The shadow that the app bar casts on the page below it.
class AppBarShadow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0, 0, 0, 60));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(rect(), gradient);
    }
};

// The central widget: app bar on top, body below, the shadow and the notification bars laid over the body.
class Scaffold : public QWidget {
public:
    Scaffold(QWidget *appBar, QWidget *body, QWidget *parent)
        : QWidget(parent)
        , _appBar(appBar)
        , _body(body)
        , _shadow(new AppBarShadow(this)) {
        appBar->setParent(this);
        body->setParent(this);
        _shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
        _shadow->setObjectName(QStringLiteral("appBarShadow"));
    }
    QSize sizeHint() const override {
        const QSize body = _body->sizeHint();
        return {body.width(), MyHomePage::kAppBarHeight + body.height()};
    }
    // No narrower than the widest control that does not shrink (the preset group) with the smallest
    // padding and a scroll bar, so that nothing is cut off at the right edge.
    QSize minimumSizeHint() const override {
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return {MyHomePage::kPresetGroupMinWidth + 2 * PageFrame::paddingFor(0) + scrollBar,
                MyHomePage::kAppBarHeight + 100};
    }

protected:
    void resizeEvent(QResizeEvent *) override {
        _appBar->setGeometry(0, 0, width(), MyHomePage::kAppBarHeight);
        _body->setGeometry(0, MyHomePage::kAppBarHeight, width(), height() - MyHomePage::kAppBarHeight);
        _shadow->setGeometry(0, MyHomePage::kAppBarHeight, width(), kAppBarShadowHeight);
        _shadow->raise();
    }

private:
    QWidget *_appBar;
    QWidget *_body;
    QWidget *_shadow;
};

// Sets what assistive technology reads for `widget` only when it changes, so that a redraw that changes
// nothing announces nothing.
void updateAccessibleName(QWidget *widget, const QString &name) {
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}
void updateAccessibleDescription(QWidget *widget, const QString &description) {
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

// A section: a plain widget whose children flow in rows `kRowSpacing` apart.
QWidget *flowSection(const QString &name, QWidget *parent, FlowLayout::RunAlignment alignment, int spacing) {
    auto *section = new QWidget(parent);
    section->setObjectName(name);
    new FlowLayout(section, spacing, spacing, alignment);
    return section;
}

} // namespace

QString lengthLabelText(double length) {
    const long n = std::isfinite(length) ? std::lround(length) : 0;
    return (n >= 0 && n < 10 ? QStringLiteral(" ") : QString()) + QString::number(n);
}

QString lengthAccessibleName(double length) {
    return texts::passwordLength.arg(lengthLabelText(length).trimmed());
}

QString entropyText(std::optional<double> bits) {
    return bits ? texts::entropyBits.arg(QString::number(*bits, 'f', 1)) : texts::entropyNone;
}

QString charListDescription(const std::vector<CharStatus> &cells) {
    QString available;
    QString used;
    for (const CharStatus &cell : cells) {
        if (cell.available)
            available += QString::fromStdString(cell.c);
        if (cell.used)
            used += QString::fromStdString(cell.c);
    }
    return texts::charListDescription.arg(available.isEmpty() ? texts::noChars : available,
                                          used.isEmpty() ? texts::noChars : used);
}

void MyApp::configure(QApplication &app) {
    QApplication::setApplicationName(texts::title);
    QApplication::setApplicationDisplayName(texts::title);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    loadBundledFonts();
    installAccessibleInterfaces();
    // One look on every platform; the Material look of the controls is painted by the kit.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    QFont font(kTextFamily);
    font.setPixelSize(kTextPixelSize);
    QApplication::setFont(font);

    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor::fromRgba(kScaffoldColor));
        palette.setColor(group, QPalette::WindowText, QColor::fromRgba(kTextColor));
        palette.setColor(group, QPalette::Base, QColor::fromRgba(colors::white));
        palette.setColor(group, QPalette::Text, QColor::fromRgba(kTextColor));
        palette.setColor(group, QPalette::Highlight, QColor::fromRgba(0x66009688));
        palette.setColor(group, QPalette::HighlightedText, QColor::fromRgba(colors::black));
        palette.setColor(group, QPalette::Button, QColor::fromRgba(colors::teal));
        palette.setColor(group, QPalette::ButtonText, QColor::fromRgba(colors::white));
        palette.setColor(group, QPalette::Link, QColor::fromRgba(colors::teal));
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor::fromRgba(kScaffoldColor));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(colors::black38));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(colors::black38));
    QApplication::setPalette(palette);
    (void)app;
}

int MyApp::run(QApplication &app) {
    configure(app);
    MyHomePage home;
    home.resize(1000, 720);
    home.show();
    // Ask for keyboard focus at once, so that the password field has it when the window appears.
    home.activateWindow();
    return QApplication::exec();
}

MyHomePage::MyHomePage(const QString &title, RandomSourceFactory randomSource, QWidget *parent)
    : QMainWindow(parent)
    , _title(title)
    , _generator(writeClipboardText, std::move(randomSource)) {
    setObjectName(QStringLiteral("myHomePage"));
    setWindowTitle(title);

    _body = new QScrollArea;
    _body->setObjectName(QStringLiteral("body"));
    _body->setFrameShape(QFrame::NoFrame);
    _body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _body->setWidgetResizable(true);
    // Clicks on buttons and chips leave the keyboard focus where it was, as the scroll area would
    // otherwise take it.
    _body->setFocusPolicy(Qt::NoFocus);

    _page = new PageFrame(_body);
    _page->setObjectName(QStringLiteral("page"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(kSectionSpacing);
    for (QWidget *section :
         {_result(), _charList(), _basicSettings(), _charRangeDetails(), _paranoids(), _reset()})
        sections->addWidget(section);
    sections->addStretch(1);
    _page->setContent(content);
    _body->setWidget(_page);

    auto *scaffold = new Scaffold(_appBar(), _body, this);
    scaffold->setObjectName(QStringLiteral("scaffold"));
    setCentralWidget(scaffold);
    _snackBarHost = new SnackBarHost(_body);

    // The password field has keyboard focus from the start.
    _passwordField->lineEdit()->setFocus(Qt::OtherFocusReason);
    redraw();
}

MyHomePage::~MyHomePage() {
    // The callbacks capture this screen; the generator outlives nothing, but be explicit.
    _generator.onFailureToGenerate({});
    _generator.onCopiedToClipboard({});
}

template <typename Change> void MyHomePage::redrawStep(Change &&change) {
    std::forward<Change>(change)();
    redraw();
}

QWidget *MyHomePage::_appBar() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colors::teal));
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colors::white));
    bar->setPalette(palette);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(kAppBarPadding, 0, kAppBarPadding, 0);
    auto *title = new QLabel(_title, bar);
    title->setObjectName(QStringLiteral("appBarTitle"));
    QFont font = title->font();
    font.setPixelSize(kTitlePixelSize);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignVCenter | Qt::AlignLeft);
    return bar;
}

QWidget *MyHomePage::_result() {
    // The row of field and buttons, with the strength readout beneath it.
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("result"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kEntropyGap);
    QWidget *row =
        flowSection(QStringLiteral("resultRow"), section, FlowLayout::RunAlignment::end, kRowSpacing);

    _passwordField = new OutlinedField(texts::password, kPasswordFieldWidth, row);
    _passwordField->setObjectName(QStringLiteral("passwordField"));
    QLineEdit *edit = _passwordField->lineEdit();
    edit->setObjectName(QStringLiteral("passwordEdit"));
    edit->setReadOnly(true);
    makeCopiesSecret(edit);
    monospaceStyle().applyTo(edit);

    _copyButton = buildButton(
        Icon::contentCopy, texts::copy, [this] { _generator.copyToClipboard(); }, Meanings::primary, row);
    _copyButton->setObjectName(QStringLiteral("copyButton"));

    _generateButton = buildButton(
        Icon::refresh, texts::generate,
        [this] {
            redrawStep([this] { _generator.generate(); });
            _passwordField->lineEdit()->setFocus(Qt::OtherFocusReason);
        },
        Meanings::primary, row);
    _generateButton->setObjectName(QStringLiteral("generateButton"));

    for (QWidget *control : std::initializer_list<QWidget *>{_passwordField, _copyButton, _generateButton})
        row->layout()->addWidget(control);

    _entropyLabel = new QLabel(section);
    _entropyLabel->setObjectName(QStringLiteral("entropyLabel"));
    // In line with the text inside the password field, like a field's helper text.
    _entropyLabel->setIndent(OutlinedField::kPaddingHorizontal);
    column->addWidget(row);
    column->addWidget(_entropyLabel);
    return section;
}

QWidget *MyHomePage::_charList() {
    _charTable = new CharTable;
    _charTable->setObjectName(QStringLiteral("charList"));
    _charTable->setAccessibleName(texts::charList);
    return _charTable;
}

QWidget *MyHomePage::_basicSettings() {
    QWidget *section =
        flowSection(QStringLiteral("basicSettings"), nullptr, FlowLayout::RunAlignment::start, kRowSpacing);

    auto *lengthGroup = new QWidget(section);
    lengthGroup->setObjectName(QStringLiteral("lengthGroup"));
    lengthGroup->setMaximumWidth(kLengthGroupMaxWidth);
    auto *row = new QHBoxLayout(lengthGroup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _lengthLabel = new QLabel(lengthGroup);
    _lengthLabel->setObjectName(QStringLiteral("lengthLabel"));
    monospaceStyle().applyTo(_lengthLabel);
    _lengthSlider = new StopSlider(kMinLength, kMaxLength, kLengthDivisions, lengthGroup);
    _lengthSlider->setObjectName(QStringLiteral("lengthSlider"));
    connect(_lengthSlider, &QAbstractSlider::valueChanged, this,
            [this] { redrawStep([this] { _generator.setLength(_lengthSlider->stopValue()); }); });
    row->addWidget(_lengthLabel);
    row->addWidget(_lengthSlider, 1);
    // As wide as it may be: the slider takes the rest of the row.
    lengthGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lengthGroup->setMinimumWidth(0);

    QWidget *presetGroup =
        flowSection(QStringLiteral("presetGroup"), section, FlowLayout::RunAlignment::start, kRowSpacing);
    presetGroup->setMinimumWidth(kPresetGroupMinWidth);
    const std::array<std::pair<CharRange, QString>, 3> presets = {
        std::pair{CharRange::std64, texts::std64}, std::pair{CharRange::ext88, texts::ext88},
        std::pair{CharRange::custom, texts::custom}};
    const std::array<const char *, 3> names = {"std64Toggle", "ext88Toggle", "customToggle"};
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const CharRange range = presets[i].first;
        // A radio group: a tap on the selected preset asks to deselect it, which is ignored.
        _presetChips[i] = buildToggle(
            presets[i].second, false,
            [this, range](bool selected) {
                if (selected)
                    redrawStep([this, range] { _generator.setCharRange(range); });
            },
            presetGroup);
        _presetChips[i]->setObjectName(QString::fromLatin1(names[i]));
        presetGroup->layout()->addWidget(_presetChips[i]);
    }

    section->layout()->addWidget(lengthGroup);
    section->layout()->addWidget(presetGroup);
    return section;
}

QWidget *MyHomePage::_charRangeDetails() {
    QWidget *section = flowSection(QStringLiteral("charRangeDetails"), nullptr,
                                   FlowLayout::RunAlignment::start, kRowSpacing);

    using Setter = void (PasswordGenerator::*)(bool);
    const std::array<std::tuple<QString, Setter, const char *>, 4> classes = {
        std::tuple{texts::upperCase, &PasswordGenerator::setRequireUpperCase, "upperCaseToggle"},
        std::tuple{texts::lowerCase, &PasswordGenerator::setRequireLowerCase, "lowerCaseToggle"},
        std::tuple{texts::digit, &PasswordGenerator::setRequireDigit, "digitToggle"},
        std::tuple{texts::symbol, &PasswordGenerator::setRequireSymbol, "symbolToggle"}};
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const auto &[label, setter, name] = classes[i];
        _classChips[i] = buildToggle(
            label, false,
            [this, setter = setter](bool selected) {
                redrawStep([this, setter, selected] { (_generator.*setter)(selected); });
            },
            section);
        _classChips[i]->setObjectName(QString::fromLatin1(name));
        section->layout()->addWidget(_classChips[i]);
    }

    _excludesField = new OutlinedField(texts::excludes, kExcludesFieldWidth, section);
    _excludesField->setObjectName(QStringLiteral("excludesField"));
    QLineEdit *edit = _excludesField->lineEdit();
    edit->setObjectName(QStringLiteral("excludesEdit"));
    // Any text may be typed or pasted; only its ASCII characters matter to the generator.
    edit->setMaxLength(std::numeric_limits<int>::max());
    // Every change of the text regenerates and redraws, so that the password shown is always the one
    // "コピー" copies: typing, paste, undo and input methods, and also assistive technology, which sets the
    // text without emitting textEdited. redraw() sets the text only with signals blocked.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        redrawStep([this, &text] { _generator.setExcludes(text.toStdString()); });
    });
    connect(edit, &QLineEdit::returnPressed, this, [this] { redrawStep([] {}); });

    _forbidExcludesButton =
        _excludesField->addTrailingButton(new IconButton(Icon::checkCircle, QColor::fromRgba(colors::teal)));
    _forbidExcludesButton->setObjectName(QStringLiteral("forbidExcludesButton"));
    _forbidExcludesButton->setAccessibleName(texts::forbidExcludes);
    connect(_forbidExcludesButton, &QAbstractButton::clicked, this,
            [this] { redrawStep([this] { _generator.setForbidExcludes(!_generator.forbidExcludes()); }); });
    section->layout()->addWidget(_excludesField);
    return section;
}

QWidget *MyHomePage::_paranoids() {
    QWidget *section =
        flowSection(QStringLiteral("paranoids"), nullptr, FlowLayout::RunAlignment::start, kRowSpacing);
    _requireAllTypesChip = buildToggle(
        texts::requireAllTypes, false,
        [this](bool selected) { redrawStep([this, selected] { _generator.setRequireAllTypes(selected); }); },
        section);
    _requireAllTypesChip->setObjectName(QStringLiteral("requireAllTypesToggle"));
    _forbidRepeatChip = buildToggle(
        texts::forbidRepeat, false,
        [this](bool selected) { redrawStep([this, selected] { _generator.setForbidRepeat(selected); }); },
        section);
    _forbidRepeatChip->setObjectName(QStringLiteral("forbidRepeatToggle"));
    section->layout()->addWidget(_requireAllTypesChip);
    section->layout()->addWidget(_forbidRepeatChip);
    return section;
}

QWidget *MyHomePage::_reset() {
    QWidget *section =
        flowSection(QStringLiteral("reset"), nullptr, FlowLayout::RunAlignment::start, kRowSpacing);
    _resetButton = buildButton(
        Icon::close, texts::reset, [this] { redrawStep([this] { _generator.reset(); }); }, Meanings::danger,
        section);
    _resetButton->setObjectName(QStringLiteral("resetButton"));
    section->layout()->addWidget(_resetButton);
    return section;
}

void MyHomePage::redraw() {
    SnackBarHost *host = _snackBarHost;
    _generator.onFailureToGenerate(
        [host] { host->show(buildSnackBar(texts::failedToGenerate, Meanings::danger)); });
    _generator.onCopiedToClipboard([host] { host->show(buildSnackBar(texts::copiedToClipboard)); });

    {
        QLineEdit *edit = _passwordField->lineEdit();
        const QSignalBlocker blocker(edit);
        const QString password = QString::fromStdString(_generator.password());
        if (edit->text() != password)
            edit->setText(password);
    }
    // Describes the current settings, so it changes even when a generation fails.
    _entropyLabel->setText(entropyText(_generator.entropyBits()));
    _charTable->setCells(_generator.charList());
    updateAccessibleDescription(_charTable, charListDescription(_generator.charList()));

    _lengthLabel->setText(lengthLabelText(_generator.length()));
    {
        const QSignalBlocker blocker(_lengthSlider);
        _lengthSlider->setStopValue(_generator.length());
    }
    const QString lengthName = lengthAccessibleName(_generator.length());
    updateAccessibleName(_lengthLabel, lengthName);
    updateAccessibleName(_lengthSlider, lengthName);
    const std::array<CharRange, 3> ranges = {CharRange::std64, CharRange::ext88, CharRange::custom};
    for (std::size_t i = 0; i < ranges.size(); ++i)
        _presetChips[i]->setSelected(_generator.charRange() == ranges[i]);

    const bool custom = _generator.charRange() == CharRange::custom;
    const std::array<bool, 4> classes = {_generator.requireUpperCase(), _generator.requireLowerCase(),
                                         _generator.requireDigit(), _generator.requireSymbol()};
    for (std::size_t i = 0; i < classes.size(); ++i) {
        _classChips[i]->setSelected(classes[i]);
        _classChips[i]->setEnabled(custom);
    }

    const bool excluding = custom && _generator.forbidExcludes();
    {
        QLineEdit *edit = _excludesField->lineEdit();
        const QSignalBlocker blocker(edit);
        // Set only when it differs, so that the cursor and the typed text survive a redraw while typing.
        if (edit->text().toStdString() != _generator.excludes())
            edit->setText(QString::fromStdString(_generator.excludes()));
        const QColor textColor = QColor::fromRgba(excluding ? colors::black : colors::black38);
        if (edit->palette().color(QPalette::Text) != textColor)
            monospaceStyle(textColor).applyTo(edit);
    }
    _excludesField->setEnabled(custom);
    _forbidExcludesButton->setIcon(_generator.forbidExcludes() ? Icon::checkCircle : Icon::unpublished);
    _forbidExcludesButton->setColor(QColor::fromRgba(excluding ? colors::teal : colors::black38));
    _forbidExcludesButton->setEnabled(custom);
    _forbidExcludesButton->setSwitchedOn(_generator.forbidExcludes());

    _requireAllTypesChip->setSelected(_generator.requireAllTypes());
    _forbidRepeatChip->setSelected(_generator.forbidRepeat());
}

} // namespace quillmint
