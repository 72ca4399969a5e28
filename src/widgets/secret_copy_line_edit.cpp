#include "widgets/secret_copy_line_edit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace quillmint {

SecretCopyLineEdit::SecretCopyLineEdit(QWidget *parent)
    : DirectKeyLineEdit(parent) {
    setDragEnabled(false);
}

void SecretCopyLineEdit::requestCopy(QClipboard::Mode mode) {
    const QString selected = selectedText();
    if (selected.isEmpty())
        return;
    if (mode == QClipboard::Selection && !QGuiApplication::clipboard()->supportsSelection())
        return;
    emit secretCopyRequested(selected, mode);
}

// QLineEdit puts its selection on the X11 primary selection itself, as plain text, after every key it takes
// and every left-button release. So the field handles the event first, and then the same text goes over it
// as a secret, before the event loop can answer another program's request for it.
void SecretCopyLineEdit::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        requestCopy(QClipboard::Clipboard);
        requestCopy(QClipboard::Selection); // as QLineEdit does after any key it takes
        return;
    }
    DirectKeyLineEdit::keyPressEvent(event);
    if (event->isAccepted())
        requestCopy(QClipboard::Selection);
}

void SecretCopyLineEdit::mouseReleaseEvent(QMouseEvent *event) {
    DirectKeyLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        requestCopy(QClipboard::Selection);
}

// Qt's own menu, whose Copy item calls QLineEdit::copy(), which writes plain text; it asks for the secret
// copy instead.
void SecretCopyLineEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        // Qt 6.4 connects the Copy item by name, later versions by member pointer.
        const bool byPointer = disconnect(action, &QAction::triggered, this, &QLineEdit::copy);
        const bool byName = disconnect(action, SIGNAL(triggered()), this, SLOT(copy()));
        if (byPointer || byName)
            connect(action, &QAction::triggered, this, [this] { requestCopy(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace quillmint
