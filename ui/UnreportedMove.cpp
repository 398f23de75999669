#include "ui/UnreportedMove.h"

#include "ui/XcbReply.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>

QPoint unreportedMove(const QWindow *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !window || !window->handle() || !window->isVisible())
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return {};
    const XcbReply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), screen->root, 0, 0), nullptr));
    if (!reply)
        return {};
    // Qt's own place of the client area, against the server's, both in
    // device-independent pixels; a pixel apart is the scale's rounding.
    const qreal scale = window->devicePixelRatio();
    const QPointF off = QPointF(reply->dst_x, reply->dst_y) / scale - QPointF(window->geometry().topLeft());
    if (std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1)
        return {};
    return off.toPoint();
}
