#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <Qt>

#include <chrono>
#include <memory>
#include <optional>

class QWindow;

// The frame the window manager draws around a window with these flags and
// this fixed size, in device-independent pixels as Qt reports a drawn frame, asked of it before any such window is shown, so sizes that
// count the frame are right from the start. On X11 this is the
// _NET_REQUEST_FRAME_EXTENTS request, made for a probe window that is never
// shown (the caller's own window keeps no trace of it). Gives std::nullopt
// where there is no X11 display, no window manager that answers such
// requests, or no answer within wait (the caller then keeps what it knows).
std::optional<QMargins> requestFrameExtents(Qt::WindowFlags flags, const QSize &fixedSize,
                                            std::chrono::milliseconds wait);

// The same question, for a caller that must not keep a guess when the window
// manager answers late (a busy desktop): the probe window stays until the
// answer comes, read from the property change the window manager makes, or
// until giveUp has passed. Nothing is asked where there is no X11 display or
// no window manager that answers such requests: answer() is then final.
class FrameExtentsProbe : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    FrameExtentsProbe(Qt::WindowFlags flags, const QSize &fixedSize, std::chrono::milliseconds giveUp,
                      QObject *parent = nullptr);
    ~FrameExtentsProbe() override;

    // The answer once it is there, waiting up to wait for it first.
    std::optional<QMargins> answer(std::chrono::milliseconds wait);
    // True while an answer may still come: answered() or gaveUp() follows.
    bool pending() const { return m_probe != nullptr; }

signals:
    void answered(QMargins frame);
    void gaveUp();

protected:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void finish();

    std::unique_ptr<QWindow> m_probe;
    quint32 m_window = 0;
    quint32 m_extents = 0;
    qreal m_scale = 1;
    std::optional<QMargins> m_answer;
    QTimer m_giveUp;
};

// True for the window manager's change of a window's frame extents, an
// event as a window's nativeEvent() gets it. Qt notes the change but tells
// the widget of its new frame only with the next move or resize, which may
// have come before: the window then asks for its frame again.
bool isFrameExtentsChange(const QByteArray &eventType, const void *message);

// Asks the window manager to keep the mapped window above the others
// (_NET_WM_STATE_ABOVE). A window manager forgets a window's states when the
// window is unmapped, as a change of its frame does, and the state the
// window carries when it is mapped again may arrive too late to count.
// Nothing where there is no X11 display or the window is not mapped.
void askToStayAbove(QWindow *window);
