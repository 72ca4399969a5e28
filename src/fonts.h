#pragma once

#include <QString>

namespace quillmint {

// The family names the screen asks for. "NotoSansJP" and "RobotoMono" are aliases that loadBundledFonts()
// maps onto the bundled families "Noto Sans JP" and "Roboto Mono"; icons come from "Material Icons".
inline const QString kTextFamily = QStringLiteral("NotoSansJP");
inline const QString kMonospaceFamily = QStringLiteral("RobotoMono");

// Registers the three fonts compiled into the program's resources and the two aliases. Never reads system
// font files. Safe to call more than once; returns whether all three fonts are available.
bool loadBundledFonts();

} // namespace quillmint
