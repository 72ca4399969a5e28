#pragma once

namespace quillmint {

// Installs Qt's own Japanese texts (qtbase's "ja" catalogue: the text fields' context menus, the macOS
// application menu, and whatever else Qt shows), whatever the system's language, since the program's own
// texts are Japanese whatever it is. Safe to call more than once; returns whether the catalogue was found.
//
// Where it is read from: on macOS the bundle's own copy (Contents/Resources/translations), which the build
// puts there; otherwise, and outside a bundle, Qt's translations folder (on Debian qt6-translations-l10n,
// which the package depends on), so that the catalogue is always that of the Qt the program runs with.
bool loadQtTranslations();

} // namespace quillmint
