#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QObject;

// An event handler told which object raised the event (nullptr where an
// event has no sender).
using TNotifyEvent = std::function<void(QObject *sender)>;

// Failures travel as C++ exceptions carrying their message. No exception may
// cross Qt's event loop, so every event handler runs inside guarded(), which
// shows the message in the standard error box and lets the program go on.

namespace ovel {

// The message as the error box shows it: a full stop is added when the last
// character sorts after the full stop, so "...!" or "...)" stay as they are.
QString errorBoxText(const QString &message);

// Shows the standard error box: error icon, the application title as caption.
void showErrorBox(const QString &message);

// Tests replace the modal box with a recorder so nothing blocks; pass an empty
// function to restore the real box. The recorder gets caption and text.
using ErrorBoxRecorder = std::function<void(const QString &caption, const QString &text)>;
void setErrorBoxRecorder(ErrorBoxRecorder recorder);

// Shows the message of whatever exception is in flight.
void showCurrentException() noexcept;

template <class Handler>
void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        showCurrentException();
    }
}

} // namespace ovel
