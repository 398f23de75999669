#include "shell/PlaceSettling.h"

#include "ui/ErrorBox.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

TPlaceSettling::TPlaceSettling(QWidget *window, Window hooks)
    : QObject(window), m_window(window), m_hooks(std::move(hooks)), m_timer(new QTimer(this))
{
    // A window shown anew settles into its place within a few of these.
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] { ovel::guarded([this] { settle(); }); });
}

void TPlaceSettling::ask(QPoint place)
{
    m_asked = place;
    m_age.start();
    m_held.invalidate();
    m_met = false;
    m_corrections = 0;
    m_window->move(place);
    m_timer->start();
}

void TPlaceSettling::forget()
{
    m_asked.reset();
    m_timer->stop();
}

void TPlaceSettling::settle()
{
    const bool held = m_held.isValid() && m_held.hasExpired(1000);
    if (!m_asked || held || m_age.hasExpired(10000) || m_corrections > 5) {
        forget();
        return;
    }
    QWindow *window = m_window->windowHandle();
    if (!window || !m_hooks.ready())
        return;
    const QPoint place = m_hooks.placeFor(*m_asked, window->frameGeometry().size());
    const QPoint off = window->framePosition() - place;
    const int slip = m_hooks.slip(window->frameMargins());
    if (m_met && (std::abs(off.x()) > slip || std::abs(off.y()) > slip)) {
        forget();
        return;
    }
    if (off.isNull()) {
        m_met = true;
        if (!m_held.isValid())
            m_held.start();
        return;
    }
    m_held.invalidate();
    ++m_corrections;
    // By the client area: placed by its frame, a window that was mapped to
    // be placed by its client area goes there, frame and all.
    const QMargins frame = window->frameMargins();
    window->setPosition(place + QPoint(frame.left(), frame.top()));
}
