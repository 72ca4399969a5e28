#include "widgets/secret_copy_line_edit.h"

#include "platform/clipboard.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace quillmint {
namespace {

// Writes the selected text, if any, as QLineEdit would write it, but as a secret.
void writeSelectedText(const QLineEdit *field, QClipboard::Mode mode) {
    const QString selected = field->selectedText();
    if (selected.isEmpty())
        return;
    if (mode == QClipboard::Selection && !QGuiApplication::clipboard()->supportsSelection())
        return;
    writeSecretText(selected, mode);
}

class SecretCopyFilter : public QObject {
public:
    explicit SecretCopyFilter(QLineEdit *field)
        : QObject(field)
        , _field(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != _field)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
                writeSelectedText(_field, QClipboard::Clipboard);
                writeSelectedText(_field, QClipboard::Selection); // as QLineEdit does after any key it takes
                return true;
            }
            return handOnThenWriteSelection(event);
        case QEvent::MouseButtonRelease:
            return handOnThenWriteSelection(event);
        case QEvent::ContextMenu:
            if (_field->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            showContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    // QLineEdit puts its selection on the X11 primary selection itself, as plain text, after every key it
    // takes and every left-button release. So the field handles the event first, and then the same text
    // goes over it as a secret, before the event loop can answer another program's request for it.
    // Event filters installed on the field before this one do not see these two kinds of event.
    bool handOnThenWriteSelection(QEvent *event) {
        if (!QGuiApplication::clipboard()->supportsSelection())
            return false;
        const bool handled = static_cast<QObject *>(_field)->event(event);
        const bool fieldWroteSelection = event->type() == QEvent::KeyPress
                                             ? event->isAccepted()
                                             : static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        if (fieldWroteSelection)
            writeSelectedText(_field, QClipboard::Selection);
        return handled;
    }

    // Qt's own menu, whose Copy item calls QLineEdit::copy(), which writes plain text; it writes the
    // secret instead.
    void showContextMenu(const QPoint &globalPos) {
        QMenu *menu = _field->createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            if (detachFromCopy(action))
                connect(action, &QAction::triggered, _field,
                        [field = _field] { writeSelectedText(field, QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    }

    // Disconnects `action` from the field's copy(); whether it was connected. Qt versions connect it by
    // name (6.4) or by member pointer.
    bool detachFromCopy(QAction *action) const {
        const bool byPointer = disconnect(action, &QAction::triggered, _field, &QLineEdit::copy);
        const bool byName = disconnect(action, SIGNAL(triggered()), _field, SLOT(copy()));
        return byPointer || byName;
    }

    QLineEdit *_field;
};

} // namespace

void makeCopiesSecret(QLineEdit *field) {
    field->setDragEnabled(false);
    field->installEventFilter(new SecretCopyFilter(field));
}

} // namespace quillmint
