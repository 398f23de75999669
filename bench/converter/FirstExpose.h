#pragma once

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
            if (const char *path = std::getenv("OVEL_SMAPS_AT_EXPOSE"))
                copySmaps(path);
            ::_exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Where the resident memory lies at that moment, for finding what to trim.
    static void copySmaps(const char *path)
    {
        const int in = ::open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
        const int out = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        char buffer[65536];
        ssize_t n;
        while (in >= 0 && out >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0)
            if (::write(out, buffer, size_t(n)) != n)
                break;
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ::close(out);
    }
};
