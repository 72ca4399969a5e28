#pragma once

// What the screen says: its texts, and the functions that turn the generator's values into text.

#include "core/char_status.h"
#include "ui/ui_texts.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillmint {

// Texts the screen shows (those of the presentation kit's controls are in ui/ui_texts.h).
namespace texts {
inline const QString title = QStringLiteral("Quillmint v4");
inline const QString password = QStringLiteral("パスワード");
inline const QString copy = QStringLiteral("コピー");
inline const QString generate = QStringLiteral("生成");
inline const QString failedToGenerate = QStringLiteral("パスワードを生成できませんでした。");
inline const QString copiedToClipboard = QStringLiteral("パスワードをクリップボードにコピーしました。");
// When the system did not take the copy (a Wayland compositor may refuse one made without a fresh key or
// click).
inline const QString notCopiedToClipboard = QStringLiteral(
    "パスワードをクリップボードにコピーできませんでした。もう一度「コピー」を押してください。");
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
// What assistive technology reads for the strength bar beneath it: the level's word and the bits.
inline const QString strength = QStringLiteral("パスワードの強度: %1、%2 ビット");
inline const QString strengthNone = QStringLiteral("パスワードの強度: なし");
// Names and descriptions read by assistive technology.
// The name of the length slider and of the label beside it that shows its value. Only the name: the
// length is the slider's value, so a step changes no name.
inline const QString passwordLength = QStringLiteral("パスワードの長さ");
// Spoken to screen readers when the settings have been reset.
inline const QString resetDone = QStringLiteral("設定をリセットしました。");
inline const QString charList = QStringLiteral("文字一覧");
inline const QString charListDescription = QStringLiteral("使用可能: %1 / 使用中: %2");
inline const QString noChars = QStringLiteral("なし");
inline const QString forbidExcludes = QStringLiteral("除外リストを使う");
// Beneath the exclusion field: the characters in it that exclude nothing.
inline const QString excludesNothing = QStringLiteral("除外されない文字: %1");
} // namespace texts

// The length label's text: `length` rounded half away from zero, padded to two characters (" 8", "10").
QString lengthLabelText(double length);
// The strength readout: the bits with one decimal, or "なし" when no password satisfies the settings.
QString entropyText(std::optional<double> bits);
// The exclusion field's supporting text: the characters of `excludes` that exclude nothing, being neither
// printable ASCII nor a full-width form of it ("除外されない文字: あ 漢"), each once, the first few of them;
// empty when every character counts. Spaces and characters that show nothing are left out.
QString excludesNothingText(const QString &excludes);
// What the character table shows, in words: the allowed characters and those in the password.
QString charListDescription(const std::vector<CharStatus> &cells);

} // namespace quillmint
