#pragma once

// The application and its one screen. MyHomePage owns the password generator and draws every section from
// it: the section builders create the widgets once, and redraw() sets each of them from the generator.
// A user action runs as a redraw step: one change to the generator, then redraw().

#include "password_generator.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QApplication;
class QLabel;
class QScrollArea;

namespace quillmint {

class CharTable;
class Chip;
class IconButton;
class MaterialButton;
class OutlinedField;
class PageFrame;
class SnackBarHost;
class StopSlider;

// Texts the screen shows.
namespace texts {
inline const QString title = QStringLiteral("Quillmint v4");
inline const QString password = QStringLiteral("パスワード");
inline const QString copy = QStringLiteral("コピー");
inline const QString generate = QStringLiteral("生成");
inline const QString failedToGenerate = QStringLiteral("パスワードを生成できませんでした。");
inline const QString copiedToClipboard = QStringLiteral("パスワードをクリップボードにコピーしました。");
inline const QString std64 = QStringLiteral("標準64文字");
inline const QString ext88 = QStringLiteral("拡張88文字");
inline const QString custom = QStringLiteral("詳細設定");
inline const QString upperCase = QStringLiteral("大文字");
inline const QString lowerCase = QStringLiteral("小文字");
inline const QString digit = QStringLiteral("数字");
inline const QString symbol = QStringLiteral("記号");
inline const QString excludes = QStringLiteral("除外する文字");
inline const QString requireAllTypes = QStringLiteral("すべての文字種を使用する");
inline const QString forbidRepeat = QStringLiteral("同じ文字を繰り返して使用しない");
inline const QString reset = QStringLiteral("設定をリセットする");
// The strength readout beneath the password field.
inline const QString entropyBits = QStringLiteral("エントロピー: %1 ビット");
inline const QString entropyNone = QStringLiteral("エントロピー: なし");
// Names and descriptions read by assistive technology.
inline const QString passwordLength = QStringLiteral("パスワードの長さ: %1");
inline const QString charList = QStringLiteral("文字一覧");
inline const QString charListDescription = QStringLiteral("使用可能: %1 / 使用中: %2");
inline const QString noChars = QStringLiteral("なし");
inline const QString forbidExcludes = QStringLiteral("除外リストを使う");
} // namespace texts

// The length label's text: `length` rounded half away from zero, padded to two characters (" 8", "10").
QString lengthLabelText(double length);
// The name of the length label and slider for assistive technology: "パスワードの長さ: 8".
QString lengthAccessibleName(double length);
// The strength readout: the bits with one decimal, or "なし" when no password satisfies the settings.
QString entropyText(std::optional<double> bits);
// What the character table shows, in words: the allowed characters and those in the password.
QString charListDescription(const std::vector<CharStatus> &cells);

// Configures the application (name, theme palette, fonts, locale) and shows the one screen.
class MyApp {
public:
    // Sets up the running QApplication: title, teal theme, the bundled fonts with "NotoSansJP" as the
    // application font, English (United States) locale. Call once, before any widget is made.
    static void configure(QApplication &app);
    // Configures `app`, shows MyHomePage and runs the event loop.
    static int run(QApplication &app);
};

class MyHomePage : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kSectionSpacing = 24;
    static constexpr int kRowSpacing = 24;
    static constexpr int kPasswordFieldWidth = 480;
    static constexpr int kEntropyGap = 4;
    static constexpr int kAppBarHeight = 56;
    static constexpr int kLengthGroupMaxWidth = 360;
    static constexpr int kPresetGroupMinWidth = 360;
    static constexpr int kExcludesFieldWidth = 360;
    static constexpr double kMinLength = 4;
    static constexpr double kMaxLength = 32;
    static constexpr int kLengthDivisions = 14;

    explicit MyHomePage(const QString &title = texts::title,
                        RandomSourceFactory randomSource = makeSecureRandom, QWidget *parent = nullptr);
    ~MyHomePage() override;

    QString title() const { return _title; }
    const PasswordGenerator &generator() const { return _generator; }
    SnackBarHost &snackBarHost() const { return *_snackBarHost; }
    PageFrame *page() const { return _page; }

    // Sets every widget from the generator and registers the generator's callbacks anew.
    void redraw();

private:
    // A redraw step: apply `change` to the generator, then redraw the screen.
    template <typename Change> void redrawStep(Change &&change);

    QWidget *_appBar();
    QWidget *_result();
    QWidget *_charList();
    QWidget *_basicSettings();
    QWidget *_charRangeDetails();
    QWidget *_paranoids();
    QWidget *_reset();

    QString _title;
    PasswordGenerator _generator;
    QScrollArea *_body = nullptr;
    PageFrame *_page = nullptr;
    SnackBarHost *_snackBarHost = nullptr;

    // Result section.
    OutlinedField *_passwordField = nullptr;
    MaterialButton *_copyButton = nullptr;
    MaterialButton *_generateButton = nullptr;
    QLabel *_entropyLabel = nullptr;
    // Character table.
    CharTable *_charTable = nullptr;
    // Length and character-set settings, in the order of CharRange.
    QLabel *_lengthLabel = nullptr;
    StopSlider *_lengthSlider = nullptr;
    std::array<Chip *, 3> _presetChips{};
    // Character-class details and exclusions: capitals, small letters, digits, symbols.
    std::array<Chip *, 4> _classChips{};
    OutlinedField *_excludesField = nullptr;
    IconButton *_forbidExcludesButton = nullptr;
    // Strictness options and reset.
    Chip *_requireAllTypesChip = nullptr;
    Chip *_forbidRepeatChip = nullptr;
    MaterialButton *_resetButton = nullptr;
};

} // namespace quillmint
