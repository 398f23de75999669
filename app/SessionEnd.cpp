#include "app/SessionEnd.h"

#include "shell/MainForm.h"
#include "settings/ProfileFile.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWindow>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace {

constexpr int SessionSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written before the handlers are installed and cleared after they are
// removed, so a handler never sees a closed descriptor.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;

extern "C" void onSessionSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

[[noreturn]] void failed(const char *what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

TSessionEnd::TSessionEnd(TfrmMain *host) : m_host(host)
{
    if (writeEnd != -1)
        throw std::logic_error("the session end is already watched");
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        failed("pipe2");
    readEnd = ends[0];
    writeEnd = ends[1];

    m_notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TSessionEnd::signalled);

    struct sigaction action = {};
    action.sa_handler = onSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : SessionSignals)
        if (::sigaction(number, &action, nullptr) != 0)
            failed("sigaction");
    std::signal(SIGXFSZ, SIG_IGN);

    m_savedPlace = m_host->pos();
    m_savedSlim = m_host->PrefsSlim();
    m_savedStayOnTop = m_host->PrefsStayOnTop();
    m_savedToolPrefs = m_host->ToolPrefs();
    m_moveSettled.setSingleShot(true);
    m_moveSettled.setInterval(MoveSettleMs);
    connect(&m_moveSettled, &QTimer::timeout, this, &TSessionEnd::saveIfChanged);
    m_host->installEventFilter(this);
    connect(m_host, &TfrmMain::PrefsSlimChanged, this, &TSessionEnd::saveIfChanged);
    connect(m_host->actStayOnTop, &QAction::toggled, this, &TSessionEnd::saveIfChanged);
    connect(m_host, &TfrmMain::ToolPrefsChanged, this, &TSessionEnd::saveIfChanged);
    qApp->installNativeEventFilter(this);
}

TSessionEnd::~TSessionEnd()
{
    release();
    for (int number : SessionSignals)
        std::signal(number, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    ::close(writeEnd);
    ::close(readEnd);
    writeEnd = -1;
    readEnd = -1;
}

void TSessionEnd::release()
{
    if (std::exchange(m_released, true))
        return;
    qApp->removeNativeEventFilter(this);
    m_host->removeEventFilter(this);
    disconnect(m_host, nullptr, this, nullptr);
    disconnect(m_host->actStayOnTop, nullptr, this, nullptr);
    m_moveSettled.stop();
}

void TSessionEnd::signalled()
{
    char bytes[16];
    while (::read(readEnd, bytes, sizeof bytes) > 0) {
    }
    // As Ctrl+Q: a dialog in front of the window closes first. Once the exit
    // is under way, that is all: only an error box it shows stands in its way.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (!modal->close())
            break;
    }
    if (m_released)
        return;
    m_ended = true;
    // The queued quit ends a start that is still showing the first-start
    // About dialog, whose window is only shown after it.
    m_host->close();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TSessionEnd::saveIfChanged()
{
    if (!m_host->isVisible())
        return;
    const QPoint place = m_host->pos();
    if (place == m_savedPlace && m_host->PrefsSlim() == m_savedSlim && m_host->PrefsStayOnTop() == m_savedStayOnTop &&
        m_host->ToolPrefs() == m_savedToolPrefs)
        return;
    try {
        // Never waiting for another saver: the window and the signals stay
        // live, and the save is tried again a little later.
        m_host->SavePrefs(std::chrono::milliseconds(0));
    } catch (const ovel::profile::FolderBusy &) {
        m_moveSettled.start();
        return;
    } catch (const std::exception &) {
        // Shown by the save at exit, not by a box at every move.
        return;
    }
    m_savedPlace = place;
    m_savedSlim = m_host->PrefsSlim();
    m_savedStayOnTop = m_host->PrefsStayOnTop();
    m_savedToolPrefs = m_host->ToolPrefs();
}

bool TSessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Move)
        m_moveSettled.start();
    return false;
}

bool TSessionEnd::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    // Qt replaces the native window itself when flags change (Stay On Top,
    // Slim) or the screen does: it destroys the old one, and its notice
    // arrives after the new one exists. Only the native window the host has
    // now is the host's; QWidget::winId() may still name the old one.
    QWindow *window = m_host->windowHandle();
    const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
    if (!window || !window->handle() || destroyed->window != xcb_window_t(window->winId()))
        return false;
    ovel::guarded([this] { m_host->SavePrefs(); });
    QCoreApplication::quit();
    return false;
}
