#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

#include <functional>

namespace quillmint {

// Keeps a shown secret from sitting on the clipboard unmarked. Some routes put text there without asking
// the program: Qt's AT-SPI bridge answers a client's CopyText and CutText with QClipboard::setText,
// QLineEdit's copy() writes plain text, and QLineEdit puts every selection on the X11 primary selection.
// Whenever the program itself comes to hold the clipboard (or the primary selection) with unmarked text that
// is a piece of the secret, the guard writes that text again at once, marked as a secret (see
// writeSecretText), before the event loop can hand the unmarked one to another program.
//
// Text that is no piece of the secret is left as it is, and so is whatever another program holds.
//
// What it covers depends on when Qt tells of a write. On X11 and Wayland Qt tells of the program's own write
// from inside it, so the marked text is there before anyone can read the plain one. On macOS Qt never reports
// owning the pasteboard, so the guard never acts: there the field's own copy, which writes the marker, is the
// only marking. On Windows Qt tells of a write only when the system's clipboard update message arrives, which
// clipboard history receives at the same moment: the plain text may be recorded before it is replaced.
class SecretClipboardGuard : public QObject {
    Q_OBJECT
public:
    using ShownSecret = std::function<QString()>;

    // `shownSecret` gives the secret as it is shown now; an empty one guards nothing.
    explicit SecretClipboardGuard(ShownSecret shownSecret, QObject *parent = nullptr);

private:
    void onChanged(QClipboard::Mode mode);

    ShownSecret _shownSecret;
    bool _marking = false;
};

} // namespace quillmint
