#include "platform/wayland_clipboard_reader.h"

#include <QGuiApplication>

#if QUILLMINT_WAYLAND_CLIENT
#include "platform/bounded_pipe_read.h"

#if !QUILLMINT_WAYLAND_PUBLIC_HANDLES
#include <qpa/qplatformnativeinterface.h>
#endif

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#endif

namespace quillmint {

#if QUILLMINT_WAYLAND_CLIENT

namespace {

// The type whose text is read: the one Qt offers for a copied text beside "text/plain".
constexpr char kTextType[] = "text/plain;charset=utf-8";

// Qt's Wayland display and seat. From Qt 6.7 Qt's public native interface hands both out; before it only the
// platform plugin's private one does, whose layout belongs to the exact Qt build (see packaging/).
struct QtWaylandHandles {
    wl_display *display = nullptr;
    wl_seat *seat = nullptr;
};

QtWaylandHandles qtWaylandHandles() {
#if QUILLMINT_WAYLAND_PUBLIC_HANDLES
    auto *wayland = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>() : nullptr;
    if (!wayland)
        return {};
    return {wayland->display(), wayland->seat()};
#else
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return {};
    return {static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")),
            static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"))};
#endif
}

} // namespace

struct WaylandClipboardReader::Connection {
    wl_display *display = nullptr;
    wl_event_queue *queue = nullptr;
    wl_display *displayOnQueue = nullptr;
    wl_registry *registry = nullptr;
    wl_data_device_manager *manager = nullptr;
    wl_data_device *device = nullptr;

    // The program's own types. Of each offer, only which of them it has is kept (bit i for ownTypes[i]):
    // nothing else of another program's offer is needed.
    QList<QByteArray> ownTypes;
    std::uint64_t allOwnTypes = 0;
    std::map<wl_data_offer *, std::uint64_t> offers;
    // The offer the compositor last announced as the clipboard.
    wl_data_offer *selection = nullptr;

    // The read under way.
    std::unique_ptr<BoundedPipeRead> pipeRead;

    ~Connection() {
        pipeRead.reset();
        // Events that arrived since the last read (new offers among them) are taken first, so that no proxy
        // is left on the queue when it goes.
        if (queue)
            wl_display_dispatch_queue_pending(display, queue);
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
        // Deleted later: this may run in the read's own answer.
        if (pipeRead)
            pipeRead.release()->deleteLater();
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
        for (qsizetype i = 0; i < self->ownTypes.size(); ++i)
            if (self->ownTypes[i] == type)
                self->offers[offer] |= std::uint64_t{1} << i;
    }

    static void onDataOffer(void *data, wl_data_device *, wl_data_offer *offer) {
        static const wl_data_offer_listener listener = {onOfferType, nullptr, nullptr};
        auto *self = static_cast<Connection *>(data);
        self->offers[offer] = 0;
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

std::unique_ptr<WaylandClipboardReader> WaylandClipboardReader::create(const QStringList &ownTypes) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    // A mask bit for each type, and the text's type among them.
    if (ownTypes.isEmpty() || ownTypes.size() > 64 || !ownTypes.contains(QLatin1String(kTextType)))
        return nullptr;
    const QtWaylandHandles qt = qtWaylandHandles();
    if (!qt.display || !qt.seat)
        return nullptr;

    static const wl_registry_listener registryListener = {Connection::onGlobal, Connection::onGlobalRemove};
    static const wl_data_device_listener deviceListener = {Connection::onDataOffer, Connection::onEnter,
                                                           Connection::onLeave,     Connection::onMotion,
                                                           Connection::onDrop,      Connection::onSelection};
    auto connection = std::make_unique<Connection>();
    for (const QString &type : ownTypes)
        connection->ownTypes.append(type.toUtf8());
    connection->allOwnTypes = ~std::uint64_t{0} >> (64 - ownTypes.size());
    connection->display = qt.display;
    connection->queue = wl_display_create_queue(qt.display);
    connection->displayOnQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(qt.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(connection->displayOnQueue), connection->queue);
    connection->registry = wl_display_get_registry(connection->displayOnQueue);
    wl_registry_add_listener(connection->registry, &registryListener, connection.get());
    if (wl_display_roundtrip_queue(qt.display, connection->queue) < 0 || !connection->manager)
        return nullptr;
    connection->device = wl_data_device_manager_get_data_device(connection->manager, qt.seat);
    wl_data_device_add_listener(connection->device, &deviceListener, connection.get());
    return std::unique_ptr<WaylandClipboardReader>(new WaylandClipboardReader(std::move(connection)));
}

void WaylandClipboardReader::read(std::size_t maxBytes, Done done) {
    Connection &c = *_connection;
    c.stopRead();
    // Every event the compositor sent before this has arrived once it answers this round trip.
    if (wl_display_roundtrip_queue(c.display, c.queue) < 0 || !c.selection) {
        done(std::nullopt);
        return;
    }
    // Another program's offer is told by its types alone.
    int fds[2];
    if (c.offers[c.selection] != c.allOwnTypes || ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        done(std::nullopt);
        return;
    }
    wl_data_offer_receive(c.selection, kTextType, fds[1]);
    ::close(fds[1]);
    wl_display_flush(c.display);
    // The owner writes the text when its connection hands it the request: the program's own Qt, for
    // the program's own copy, once this returns to the event loop.
    c.pipeRead = std::make_unique<BoundedPipeRead>(fds[0], maxBytes, std::move(done));
}

#else

std::unique_ptr<WaylandClipboardReader> WaylandClipboardReader::create(const QStringList &) {
    return nullptr;
}

struct WaylandClipboardReader::Connection {};

void WaylandClipboardReader::read(std::size_t, Done done) {
    done(std::nullopt);
}

#endif

WaylandClipboardReader::WaylandClipboardReader(std::unique_ptr<Connection> connection)
    : _connection(std::move(connection)) {}

WaylandClipboardReader::~WaylandClipboardReader() = default;

} // namespace quillmint
