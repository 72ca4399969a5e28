#include "widgets/secret_copy_line_edit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace quillmint {

SecretCopyLineEdit::SecretCopyLineEdit(QWidget *parent)
    : DirectKeyLineEdit(parent) {
    setDragEnabled(false);
}

void SecretCopyLineEdit::requestCopy() {
    const QString selected = selectedText();
    if (!selected.isEmpty())
        emit secretCopyRequested(selected);
    else if (!text().isEmpty())
        emit copyRequested();
}

void SecretCopyLineEdit::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        requestCopy();
        return;
    }
    DirectKeyLineEdit::keyPressEvent(event);
}

// Qt's own menu, whose Copy item calls QLineEdit::copy(), which writes plain text, and is greyed out with
// nothing selected; it asks for the secret copy instead, with or without a selection.
void SecretCopyLineEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        // Qt 6.4 connects the Copy item by name, later versions by member pointer.
        const bool byPointer = disconnect(action, &QAction::triggered, this, &QLineEdit::copy);
        const bool byName = disconnect(action, SIGNAL(triggered()), this, SLOT(copy()));
        if (byPointer || byName) {
            action->setEnabled(!text().isEmpty());
            connect(action, &QAction::triggered, this, &SecretCopyLineEdit::requestCopy);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace quillmint
