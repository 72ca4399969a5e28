#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace quillmint {

// Reads the clipboard as the Wayland compositor offers it to the program now. Qt cannot tell this: while
// the program owns the clipboard, Qt answers with the program's own content without asking the compositor,
// even when the compositor never took that content. So this keeps a data device of its own on Qt's
// connection (on an event queue of its own) and reads the selection the compositor last announced to it.
class WaylandClipboardReader : public QObject {
    Q_OBJECT
public:
    // The offered MIME types and the offered text (UTF-8), empty where there is none. The text is wiped
    // once the call returns.
    using Done = std::function<void(const QStringList &types, const QByteArray &text)>;

    // Null where the program does not run on Wayland, or the build has no Wayland client library.
    static std::unique_ptr<WaylandClipboardReader> create();
    ~WaylandClipboardReader() override;

    // Reads the selection the compositor offers once every event it sent before this call has arrived;
    // `done` follows once the owner has written the text (or at once without an offer). A read still
    // going is given up.
    void read(Done done);

private:
    struct Connection;
    explicit WaylandClipboardReader(std::unique_ptr<Connection> connection);
    void finishRead();

    std::unique_ptr<Connection> _connection;
};

} // namespace quillmint
