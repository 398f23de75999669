#pragma once

#include <QPoint>

class QWindow;

// How far the window system has moved a shown window without Qt having
// heard of it yet, in device-independent pixels. A move that the window
// manager makes for the user (a drag by the title, or by the program's own
// title band through startSystemMove) reports the new place only when the
// button is released; a save made in between (the session ending mid-drag)
// would otherwise keep the place from before the drag while the window
// stands elsewhere. Asked of the X server directly, while a mouse button is
// held (a drag); zero where none is (a move the program asked for and the
// window manager has yet to make), where Qt already knows the place (within
// a pixel of rounding), where the window is not shown, and where there is
// no X11 display.
QPoint unreportedMove(const QWindow *window);
