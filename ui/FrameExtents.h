#pragma once

#include <QMargins>

#include <chrono>
#include <optional>

#include <QSize>
#include <Qt>

// The frame the window manager draws around a window with these flags and
// this fixed size, asked of it before any such window is shown, so sizes that
// count the frame are right from the start. On X11 this is the
// _NET_REQUEST_FRAME_EXTENTS request, made for a probe window that is never
// shown (the caller's own window keeps no trace of it). Gives std::nullopt
// where there is no X11 display, no window manager that answers such
// requests, or no answer within wait (the caller then keeps what it knows).
std::optional<QMargins> requestFrameExtents(Qt::WindowFlags flags, const QSize &fixedSize,
                                            std::chrono::milliseconds wait);

class QWindow;

// Asks the window manager to keep the mapped window above the others
// (_NET_WM_STATE_ABOVE). A window manager forgets a window's states when the
// window is unmapped, as a change of its frame does, and the state the
// window carries when it is mapped again may arrive too late to count.
// Nothing where there is no X11 display or the window is not mapped.
void askToStayAbove(QWindow *window);
