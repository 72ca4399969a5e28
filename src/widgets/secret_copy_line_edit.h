#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace quillmint {

// Makes every copy out of the read-only `field` a secret one, written like "コピー" writes the password
// (see writeSecretText): the Copy keys (Ctrl+C, Ctrl+Insert, Cmd+C), the Copy item of the context menu
// and, on X11, the primary selection that QLineEdit sets from a selection made with the mouse or the
// keys. Copies keep to the selected text and show no notification. Dragging text out of the field stays
// off: a drag would carry plain text.
void makeCopiesSecret(QLineEdit *field);

} // namespace quillmint
