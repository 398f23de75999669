#pragma once

#include <QPoint>
#include <Qt>

class QMouseEvent;
class QWidget;

// Drag-to-move for a window without a title bar of the window manager's:
// the left button hands the move to the window manager, which ends it when
// that button is released; any other button (which Qt cannot name to the
// window manager), or a platform without a system move, makes the window
// follow the mouse itself until that button is up.
class TWindowDrag
{
public:
    explicit TWindowDrag(QWidget *window) : m_window(window) {}

    // A button went down on a surface that drags the window.
    void start(const QMouseEvent *event);
    // Whether the event belongs to a drag this object follows (and moved
    // the window).
    bool follow(const QMouseEvent *event);
    bool end(const QMouseEvent *event);

private:
    QWidget *m_window;
    // Set while the window follows the mouse itself, until m_button is up.
    bool m_following = false;
    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_offset;
};
