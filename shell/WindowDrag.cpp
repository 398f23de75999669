/*
 * Moves a window with the mouse: start() hands the drag to the window system or records an offset,
 * which follow() applies until end().
 */
#include "shell/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void TWindowDrag::start(const QMouseEvent *event)
{
    QWindow *window = m_window->windowHandle();
    if (event->button() == Qt::LeftButton && window && window->startSystemMove())
        return;
    m_following = true;
    m_button = event->button();
    m_offset = event->globalPosition().toPoint() - m_window->pos();
}

bool TWindowDrag::follow(const QMouseEvent *event)
{
    if (!m_following)
        return false;
    // The release may have gone elsewhere, so a move without the button held ends the drag.
    if (!(event->buttons() & m_button)) {
        m_following = false;
        return false;
    }
    m_window->move(event->globalPosition().toPoint() - m_offset);
    return true;
}

bool TWindowDrag::end(const QMouseEvent *event)
{
    if (!m_following || event->button() != m_button)
        return false;
    m_following = false;
    return true;
}
