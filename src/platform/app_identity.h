#pragma once

// The application as the desktop knows it: its id, which names its desktop entry, icon and metadata, its
// version and its window icon. The build sets the id and the version (packaging/CMakeLists.txt) and renders
// the icon into the resources under :/icons.

#include <QIcon>
#include <QImage>
#include <QString>

namespace quillmint {

// The reverse-domain application id, e.g. "io.github.quillmint.Quillmint".
QString appId();
// The version, e.g. "4.0".
QString appVersion();
// The application icon, each size decoded when asked for: it offers the sizes the build rendered up to
// 128 px, and draws any size from the smallest size rendered at least as large.
QIcon appIcon();
// The icon's pixels at `size`, from the raw pixels the build wrote into the resources (up to 128 px), in an
// image that owns them; a null image for a size it wrote none for.
QImage iconPixels(int size);

// Gives the running QApplication its version, its desktop file name (so that Wayland compositors match
// its windows to the desktop entry, and take its icon from there) and, where the window system takes the
// icon from the window (X11, Windows), its window icon once the first window has painted. Call once,
// before any window is shown.
void applyAppIdentity();

} // namespace quillmint
