#pragma once

#include <QString>
#include <QStringList>

namespace quillmint {

// The names the program gives its two font families: "NotoSansJP" for all text, the monospace
// "RobotoMono" for passwords and characters. Neither is a family any font registers; familiesFor() turns
// them into the families the bundled fonts really register, so that no lookup ever misses (a miss makes
// Qt search every installed font for a substitute, which is slow at start-up on macOS).
inline const QString kTextFamily = QStringLiteral("NotoSansJP");
inline const QString kMonospaceFamily = QStringLiteral("RobotoMono");

// Registers the three fonts compiled into the program's resources (text, monospace and icons). Never
// reads system font files. Safe to call more than once; returns whether all three fonts are available.
bool loadBundledFonts();

// The registered families to ask for in place of `name`: for kTextFamily the Japanese text font; for
// kMonospaceFamily the monospace font, then the Japanese font for characters it lacks (Japanese typed into
// the exclusion field); any other name as it is. Loads the bundled fonts first if need be.
QStringList familiesFor(const QString &name);

} // namespace quillmint
