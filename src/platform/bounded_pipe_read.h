#pragma once

#include "core/secret_buffer.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace quillmint {

// Reads what another program writes into a pipe, at most a given number of bytes, from the event loop: into
// a buffer of that size reserved before the first byte and wiped afterwards, never past it. What the writer
// sends beyond it stays unread in the pipe.
class BoundedPipeRead : public QObject {
    Q_OBJECT
public:
    // The bytes read, until the end of the data or the bound, whichever came first; nothing after an error.
    // They are wiped once the call returns.
    using Done = std::function<void(std::optional<std::span<const char>> bytes)>;

    // Takes `fd`, the non-blocking read end of a pipe, and closes it when done or given up.
    BoundedPipeRead(int fd, std::size_t maxBytes, Done done);
    // Gives the read up without an answer if it is still going.
    ~BoundedPipeRead() override;

private:
    void onReadable();
    void finish(bool complete);

    int _fd;
    SecretBuffer<char> _bytes;
    std::size_t _size = 0;
    Done _done;
    std::unique_ptr<QSocketNotifier> _notifier;
};

} // namespace quillmint
