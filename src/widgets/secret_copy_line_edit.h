#pragma once

#include "widgets/direct_key_line_edit.h"

#include <QClipboard>

namespace quillmint {

// A read-only field whose text must leave it only as a secret. It writes nothing to the clipboard itself:
// every copy out of it asks its owner, through secretCopyRequested, to write the selected text as a secret
// — the Copy keys (Ctrl+C, Ctrl+Insert, Cmd+C), the Copy item of the context menu and, on X11, the primary
// selection that QLineEdit sets from a selection made with the mouse or the keys. Dragging text out of the
// field stays off: a drag would carry plain text.
class SecretCopyLineEdit : public DirectKeyLineEdit {
    Q_OBJECT
public:
    explicit SecretCopyLineEdit(QWidget *parent = nullptr);

signals:
    // Asks for `text`, the field's selection, to be put on the clipboard in `mode` as a secret. `text` is
    // never empty, and QClipboard::Selection is asked for only where the system has a primary selection.
    void secretCopyRequested(const QString &text, QClipboard::Mode mode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Asks for the selected text, if any, to be copied in `mode`, where the system has that mode.
    void requestCopy(QClipboard::Mode mode);
};

} // namespace quillmint
