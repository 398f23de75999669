#include "ui/FrameExtents.h"

#include "ui/XcbReply.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// True when the running window manager lists the hint among those it supports.
bool wmSupports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t hint)
{
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE || hint == XCB_ATOM_NONE)
        return false;
    // A window manager supports a few hundred hints at most.
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == hint)
            return true;
    return false;
}

std::optional<QMargins> frameExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL ||
        xcb_get_property_value_length(reply.get()) != 4 * int(sizeof(uint32_t)))
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // Left, right, top, bottom; a frame is never anywhere near this wide.
    for (int i = 0; i < 4; ++i)
        if (v[i] > 1000)
            return std::nullopt;
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// The window manager counts screen pixels; Qt gives a window's frame in
// device-independent pixels, each side scaled and rounded by itself, and the
// answer must be the frame Qt will report for the window once it is drawn.
QMargins deviceIndependent(const QMargins &native, qreal scale)
{
    const qreal factor = 1 / scale;
    return QMargins(qRound(native.left() * factor), qRound(native.top() * factor), qRound(native.right() * factor),
                    qRound(native.bottom() * factor));
}

} // namespace

FrameExtentsProbe::FrameExtentsProbe(Qt::WindowFlags flags, const QSize &fixedSize,
                                     std::chrono::milliseconds giveUp, QObject *parent)
    : QObject(parent)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE || !wmSupports(c, screen->root, request))
        return;

    // The frame depends on the decorations and on whether the window can be
    // resized: the probe asks for both as the real window will.
    m_probe = std::make_unique<QWindow>();
    m_probe->setFlags(flags);
    m_probe->setMinimumSize(fixedSize);
    m_probe->setMaximumSize(fixedSize);
    m_probe->resize(fixedSize);
    m_probe->create();
    m_window = xcb_window_t(m_probe->winId());
    m_extents = extents;
    m_scale = m_probe->devicePixelRatio();

    // The answer is a property change on the probe: make sure the probe
    // hears of it, whatever else Qt listens for.
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_window), nullptr));
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, m_window, XCB_CW_EVENT_MASK, &mask);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_giveUp.setSingleShot(true);
    connect(&m_giveUp, &QTimer::timeout, this, [this] {
        finish();
        emit gaveUp();
    });
    m_giveUp.start(giveUp);

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_window;
    message.type = request;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

FrameExtentsProbe::~FrameExtentsProbe()
{
    finish();
}

void FrameExtentsProbe::finish()
{
    m_giveUp.stop();
    if (m_probe && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    m_probe.reset();
}

std::optional<QMargins> FrameExtentsProbe::answer(std::chrono::milliseconds wait)
{
    if (!m_probe)
        return m_answer;
    // Qt's own event thread reads the connection, so ask for the property
    // until it is there; a later answer comes as an event.
    auto *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const QDeadlineTimer deadline(wait);
    for (;;) {
        if (const auto found = frameExtents(c, m_window, m_extents)) {
            m_answer = deviceIndependent(*found, m_scale);
            finish();
            return m_answer;
        }
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(2);
    }
}

bool FrameExtentsProbe::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_probe || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (change->window != m_window || change->atom != m_extents || change->state != XCB_PROPERTY_NEW_VALUE)
        return false;
    auto *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    if (const auto found = frameExtents(c, m_window, m_extents)) {
        m_answer = deviceIndependent(*found, m_scale);
        finish();
        emit answered(*m_answer);
    }
    return false;
}

bool isFrameExtentsChange(const QByteArray &eventType, const void *message)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    // Asked once: the atom stays the same for the connection's life.
    static const xcb_atom_t extents = c ? atom(c, "_NET_FRAME_EXTENTS") : xcb_atom_t(XCB_ATOM_NONE);
    return extents != XCB_ATOM_NONE &&
           reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == extents;
}

std::optional<QMargins> requestFrameExtents(Qt::WindowFlags flags, const QSize &fixedSize,
                                            std::chrono::milliseconds wait)
{
    FrameExtentsProbe probe(flags, fixedSize, wait);
    return probe.answer(wait);
}

void askToStayAbove(QWindow *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !window || !window->handle())
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t above = atom(c, "_NET_WM_STATE_ABOVE");
    if (!screen || state == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = state;
    message.data.data32[0] = 1; // add
    message.data.data32[1] = above;
    message.data.data32[3] = 1; // from a normal application
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}
