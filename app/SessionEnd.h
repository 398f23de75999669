#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

class QSocketNotifier;
class TfrmMain;

// The end of a session must not lose the settings.
//
// SIGTERM (logout), SIGHUP (the terminal closed) and SIGINT (Ctrl+C) close
// the host window as Ctrl+Q does, so its destructor saves and the program
// leaves with status 0. The handler only writes a byte to a pipe; the event
// loop reads it through a socket notifier and does the rest.
//
// A host window that the X server destroys from outside (xdotool
// windowclose, a misbehaving window manager) is saved at once and the
// program quits instead of living on without a window.
//
// A broken X connection ends the toolkit with no chance to save, so the
// place is saved whenever a move ends (no move for MoveSettleMs) and the
// modes and the tool's options whenever they change; the save at exit stays
// as it is.
//
// While the program takes itself down (release(), then the host's save at
// exit), a further session signal (a session manager sends TERM, then HUP)
// is taken and ignored, so the save runs whole; it only closes an error
// box that the save may show, so that the exit goes on.
//
// SIGXFSZ (a file-size limit, ulimit -f) is ignored: a write past the limit
// then fails with EFBIG and is reported as any failed write, instead of
// ending the program with a half-written temporary file.
//
// One instance at a time: the signal handlers are process-wide. The
// destructor gives the four signals their default handling back.
class TSessionEnd : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static constexpr int MoveSettleMs = 400;

    // host must outlive this object. Throws std::system_error when the pipe
    // or a handler cannot be set up, std::logic_error for a second instance.
    explicit TSessionEnd(TfrmMain *host);
    ~TSessionEnd() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Whether a session signal has asked the program to end.
    bool ended() const { return m_ended; }

    // Lets go of the host before it is destroyed: nothing here touches it
    // again, and the signals are taken and ignored until destruction.
    void release();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void signalled();
    // Saves now if the place or a mode differs from the last save; a failure
    // is left for the save at exit to report.
    void saveIfChanged();

    TfrmMain *m_host;
    bool m_released = false;
    bool m_ended = false;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_moveSettled;
    QPoint m_savedPlace;
    bool m_savedSlim = false;
    bool m_savedStayOnTop = false;
    std::vector<std::pair<std::string, std::string>> m_savedToolPrefs;
};
