#pragma once

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

// Ends the process the moment its window is first exposed, so that what is
// timed is start-up to the first shown window and nothing after it.
class ExitOnFirstExpose : public QObject
{
public:
    explicit ExitOnFirstExpose(QWindow *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            std::fflush(nullptr);
            ::_exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};
