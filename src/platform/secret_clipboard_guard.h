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
// is a piece of the secret, the guard marks it at once, before the event loop can hand it to another program:
// on X11 by adding the marker to the data Qt holds, which another program reads only when it asks; elsewhere
// by writing the text again, marked (see writeSecretText).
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
