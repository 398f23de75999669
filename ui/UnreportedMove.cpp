#include "ui/UnreportedMove.h"

#include "ui/XcbReply.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>

QPoint unreportedMove(const QWindow *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !window || !window->handle() || !window->isVisible())
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return {};
    // A drag is made with a button held. Without one, a difference is a move
    // the program itself asked for and the window manager has yet to make:
    // Qt's place is then the one that counts.
    const XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr));
    constexpr std::uint16_t Buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    if (!pointer || (pointer->mask & Buttons) == 0)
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
