#include "platform/bounded_pipe_read.h"

#include <cerrno>
#include <unistd.h>

namespace quillmint {

BoundedPipeRead::BoundedPipeRead(int fd, std::size_t maxBytes, Done done)
    : _fd(fd)
    , _bytes(maxBytes)
    , _done(std::move(done))
    , _notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)) {
    connect(_notifier.get(), &QSocketNotifier::activated, this, &BoundedPipeRead::onReadable);
}

BoundedPipeRead::~BoundedPipeRead() {
    _notifier.reset();
    if (_fd >= 0)
        ::close(_fd);
}

void BoundedPipeRead::onReadable() {
    for (;;) {
        const std::size_t room = _bytes.size() - _size;
        if (room == 0) {
            finish(true);
            return;
        }
        const ssize_t n = ::read(_fd, _bytes.data() + _size, room);
        if (n > 0) {
            _size += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        finish(n == 0); // the end of the data, or an error
        return;
    }
}

void BoundedPipeRead::finish(bool complete) {
    // Once: the notifier may still hold an activation, and `done` may delete this.
    _notifier->setEnabled(false);
    ::close(_fd);
    _fd = -1;
    Done done = std::move(_done);
    _done = nullptr;
    if (!done)
        return;
    if (complete)
        done(std::span<const char>(_bytes.data(), _size));
    else
        done(std::nullopt);
}

} // namespace quillmint
