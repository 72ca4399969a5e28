#pragma once

#include <QObject>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace quillmint {

// Reads the clipboard as the Wayland compositor offers it to the program now. Qt cannot tell this: while
// the program owns the clipboard, Qt answers with the program's own content without asking the compositor,
// even when the compositor never took that content. So this keeps a data device of its own on Qt's
// connection (on an event queue of its own) and reads the selection the compositor last announced to it.
//
// It reads only what could be the program's own copy: an offer that lacks one of the program's MIME types is
// another program's, and none of it is read; of one that has them all, no more of the text than the caller
// asks for.
class WaylandClipboardReader : public QObject {
    Q_OBJECT
public:
    // The offered text, at most the bytes asked for; nothing when the offer lacks one of the program's types,
    // there is no offer, or it could not be read. The bytes are wiped once the call returns.
    using Done = std::function<void(std::optional<std::span<const char>> text)>;

    // `ownTypes`: the MIME types the program writes with a copy, "text/plain;charset=utf-8" among them, which
    // is the type read. Null where the program does not run on Wayland, or the build has no Wayland client.
    static std::unique_ptr<WaylandClipboardReader> create(const QStringList &ownTypes);
    ~WaylandClipboardReader() override;

    // Reads the selection the compositor offers once every event it sent before this call has arrived;
    // `done` follows once the owner has written at most `maxBytes` of its text (or at once without anything
    // to read). A read still going is given up.
    void read(std::size_t maxBytes, Done done);

private:
    struct Connection;
    explicit WaylandClipboardReader(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> _connection;
};

} // namespace quillmint
