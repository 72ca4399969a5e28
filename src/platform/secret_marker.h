#pragma once

// The platform's marker of a secret on the clipboard: what clipboard managers and clipboard history look
// for to leave a copy out of what they keep, and on Windows the cloud clipboard to leave it unsynced. On
// macOS it keeps clipboard managers away, and no more (secret_marker_macos.cpp). Each platform has its own
// file; the build picks one.

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace quillmint {

// Adds this platform's secret marker to `mimeData`, beside its text.
void markAsSecret(QMimeData &mimeData);

} // namespace quillmint
