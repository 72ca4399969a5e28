#include "platform/wayland_clipboard_reader.h"

#include <QGuiApplication>

#if QUILLMINT_WAYLAND_CLIENT
#include <QSocketNotifier>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#endif

namespace quillmint {

#if QUILLMINT_WAYLAND_CLIENT

namespace {

void wipeBytes(QByteArray &bytes) {
    if (!bytes.isEmpty() && !bytes.isDetached())
        bytes.detach(); // never write into characters another array shares
    std::memset(bytes.data(), 0, static_cast<size_t>(bytes.size()));
    bytes.clear();
}

} // namespace

struct WaylandClipboardReader::Connection {
    wl_display *display = nullptr;
    wl_event_queue *queue = nullptr;
    wl_display *displayOnQueue = nullptr;
    wl_registry *registry = nullptr;
    wl_data_device_manager *manager = nullptr;
    wl_data_device *device = nullptr;
    // The offers the compositor made this device, each with its MIME types, and the one it last announced
    // as the clipboard.
    std::map<wl_data_offer *, QStringList> offers;
    wl_data_offer *selection = nullptr;

    // The read under way.
    Done done;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QStringList types;
    QByteArray text;

    ~Connection() {
        stopRead();
        for (auto &[offer, types] : offers)
            wl_data_offer_destroy(offer);
        if (device)
            wl_data_device_destroy(device);
        if (manager)
            wl_data_device_manager_destroy(manager);
        if (registry)
            wl_registry_destroy(registry);
        if (displayOnQueue)
            wl_proxy_wrapper_destroy(displayOnQueue);
        if (queue)
            wl_event_queue_destroy(queue);
    }

    void stopRead() {
        // Deleted later: this may run in the notifier's own signal.
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        types.clear();
        wipeBytes(text);
    }

    void dropOffersBut(wl_data_offer *kept) {
        for (auto it = offers.begin(); it != offers.end();) {
            if (it->first == kept) {
                ++it;
                continue;
            }
            wl_data_offer_destroy(it->first);
            it = offers.erase(it);
        }
    }

    static void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
        auto *self = static_cast<Connection *>(data);
        if (!self->manager && std::strcmp(interface, wl_data_device_manager_interface.name) == 0)
            self->manager = static_cast<wl_data_device_manager *>(
                wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1));
    }
    static void onGlobalRemove(void *, wl_registry *, uint32_t) {}

    static void onOfferType(void *data, wl_data_offer *offer, const char *type) {
        auto *self = static_cast<Connection *>(data);
        self->offers[offer].append(QString::fromUtf8(type));
    }

    static void onDataOffer(void *data, wl_data_device *, wl_data_offer *offer) {
        static const wl_data_offer_listener listener = {onOfferType, nullptr, nullptr};
        auto *self = static_cast<Connection *>(data);
        self->offers[offer];
        wl_data_offer_add_listener(offer, &listener, self);
    }
    static void onEnter(void *, wl_data_device *, uint32_t, wl_surface *, wl_fixed_t, wl_fixed_t,
                        wl_data_offer *) {}
    static void onLeave(void *, wl_data_device *) {}
    static void onMotion(void *, wl_data_device *, uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void onDrop(void *, wl_data_device *) {}
    static void onSelection(void *data, wl_data_device *, wl_data_offer *offer) {
        auto *self = static_cast<Connection *>(data);
        self->selection = offer;
        self->dropOffersBut(offer);
    }
};

std::unique_ptr<WaylandClipboardReader> WaylandClipboardReader::create() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return nullptr;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *seat = static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"));
    if (!display || !seat)
        return nullptr;

    static const wl_registry_listener registryListener = {Connection::onGlobal, Connection::onGlobalRemove};
    static const wl_data_device_listener deviceListener = {Connection::onDataOffer, Connection::onEnter,
                                                           Connection::onLeave,     Connection::onMotion,
                                                           Connection::onDrop,      Connection::onSelection};
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    connection->queue = wl_display_create_queue(display);
    connection->displayOnQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(connection->displayOnQueue), connection->queue);
    connection->registry = wl_display_get_registry(connection->displayOnQueue);
    wl_registry_add_listener(connection->registry, &registryListener, connection.get());
    if (wl_display_roundtrip_queue(display, connection->queue) < 0 || !connection->manager)
        return nullptr;
    connection->device = wl_data_device_manager_get_data_device(connection->manager, seat);
    wl_data_device_add_listener(connection->device, &deviceListener, connection.get());
    return std::unique_ptr<WaylandClipboardReader>(new WaylandClipboardReader(std::move(connection)));
}

void WaylandClipboardReader::read(Done done) {
    Connection &c = *_connection;
    c.stopRead();
    c.done = std::move(done);
    // Every event the compositor sent before this has arrived once it answers this round trip.
    if (wl_display_roundtrip_queue(c.display, c.queue) < 0 || !c.selection) {
        finishRead();
        return;
    }
    c.types = c.offers[c.selection];
    QString type;
    for (const char *candidate : {"text/plain;charset=utf-8", "text/plain"}) {
        if (c.types.contains(QLatin1String(candidate))) {
            type = QLatin1String(candidate);
            break;
        }
    }
    int fds[2];
    if (type.isEmpty() || ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        finishRead();
        return;
    }
    wl_data_offer_receive(c.selection, type.toUtf8().constData(), fds[1]);
    ::close(fds[1]);
    wl_display_flush(c.display);
    // The owner writes the text when its connection hands it the request: the program's own Qt, for
    // the program's own copy, once this returns to the event loop.
    c.fd = fds[0];
    c.notifier = std::make_unique<QSocketNotifier>(c.fd, QSocketNotifier::Read);
    connect(c.notifier.get(), &QSocketNotifier::activated, this, [this] {
        Connection &c = *_connection;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(c.fd, chunk, sizeof chunk);
            if (n > 0) {
                c.text.append(chunk, n);
                continue;
            }
            std::memset(chunk, 0, sizeof chunk);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            finishRead(); // the end of the text, or an error
            return;
        }
    });
}

void WaylandClipboardReader::finishRead() {
    Connection &c = *_connection;
    Done done = std::move(c.done);
    c.done = nullptr;
    const QStringList types = std::move(c.types);
    QByteArray text = std::move(c.text);
    c.stopRead();
    if (done)
        done(types, text);
    wipeBytes(text);
}

#else

std::unique_ptr<WaylandClipboardReader> WaylandClipboardReader::create() {
    return nullptr;
}

struct WaylandClipboardReader::Connection {};

void WaylandClipboardReader::read(Done done) {
    done({}, {});
}

void WaylandClipboardReader::finishRead() {}

#endif

WaylandClipboardReader::WaylandClipboardReader(std::unique_ptr<Connection> connection)
    : _connection(std::move(connection)) {}

WaylandClipboardReader::~WaylandClipboardReader() = default;

} // namespace quillmint
