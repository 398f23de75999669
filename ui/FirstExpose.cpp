/*
 * Waits for a widget's first appearance on screen and then runs a function once. The watch filters
 * the widget's events to learn of its native window, moves its second filter to whichever window
 * is current, and acts on that window's expose event. It is a child of the widget, which therefore
 * owns it.
 */
#include "ui/FirstExpose.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace {

// Watches the widget for its native window (made or replaced when it is
// shown), and that native window for its first expose.
class TFirstExposeWatch : public QObject
{
public:
    TFirstExposeWatch(QWidget *window, std::function<void()> run)
        : QObject(window), m_widget(window), m_run(std::move(run))
    {
        window->installEventFilter(this);
        // The native window may exist already, in which case no later event need announce it.
        watchNativeWindow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                watchNativeWindow();
            return false;
        }
        // An expose event also comes when a window stops being visible, so isExposed() has to
        // confirm it.
        if (watched == m_native && event->type() == QEvent::Expose && m_native->isExposed()) {
            m_widget->removeEventFilter(this);
            m_native->removeEventFilter(this);
            // The filters are gone and the function is in a local before it runs: it may start an
            // event loop without being run twice, or destroy the widget, and this watch with it,
            // without losing itself.
            const std::function<void()> run = std::move(m_run);
            deleteLater();
            run();
        }
        return false;
    }

private:
    void watchNativeWindow()
    {
        QWindow *native = m_widget->windowHandle();
        if (!native || native == m_native)
            return;
        // A replaced window must not trigger the run. The pointer is already null if that window
        // was destroyed.
        if (m_native)
            m_native->removeEventFilter(this);
        m_native = native;
        native->installEventFilter(this);
    }

    QWidget *m_widget;
    QPointer<QWindow> m_native;
    std::function<void()> m_run;
};

} // namespace

void atFirstExpose(QWidget *window, std::function<void()> run)
{
    new TFirstExposeWatch(window, std::move(run));
}
