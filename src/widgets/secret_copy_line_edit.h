#pragma once

#include "widgets/direct_key_line_edit.h"

namespace quillmint {

// A read-only field whose text must leave it only as a secret. It writes nothing to the clipboard itself:
// the Copy keys (Ctrl+C, Ctrl+Insert, Cmd+C) and the Copy item of the context menu ask its owner to copy —
// the selected text through secretCopyRequested, or with nothing selected the whole text through
// copyRequested, as a copy button beside the field would. Dragging text out of the field stays off: a drag
// would carry plain text. What QLineEdit itself puts on the X11 primary selection is left to a
// SecretClipboardGuard, which marks it.
class SecretCopyLineEdit : public DirectKeyLineEdit {
    Q_OBJECT
public:
    explicit SecretCopyLineEdit(QWidget *parent = nullptr);

signals:
    // Asks for `text`, the field's selection, never empty, to be put on the clipboard as a secret.
    void secretCopyRequested(const QString &text);
    // Asks for the whole text to be copied: a Copy key or the menu's Copy with nothing selected.
    void copyRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The selection if there is one, else the whole text.
    void requestCopy();
};

} // namespace quillmint
