#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

class QTimer;
class QWidget;

// Watches a window that was asked to stand at a place until it stands
// there. Qt places a window it has yet to map by its last frame, rounded at
// a fractional scale, so a start or a mode switch can land a pixel or a
// whole frame away; a window manager may move it once more when it frames
// it. Every 100 ms, while the window can be looked at, its frame is put
// back where it was asked to go.
//
// The watch ends by itself once the window has stood there for a second (a
// move after that is the user's), once it is found farther off than a frame
// or a rounding after having been there (someone else moved it), after ten
// seconds, or after five corrections (a window manager that keeps it
// elsewhere).
class TPlaceSettling : public QObject
{
    Q_OBJECT

public:
    struct Window
    {
        // Whether the window can be looked at now: shown, exposed, its
        // frame known and, when it has one, drawn.
        std::function<bool()> ready;
        // Where a frame of this size asked to stand at this place belongs
        // (within reach of the user).
        std::function<QPoint(QPoint asked, QSize frame)> placeFor;
        // How far off the frame may be and still count as there, for the
        // window's frame margins now.
        std::function<int(QMargins frame)> slip;
    };

    TPlaceSettling(QWidget *window, Window hooks);

    // Moves the window there and watches it until it settles.
    void ask(QPoint place);
    // Ends the watch: the user places the window now.
    void forget();
    // The place asked for, while the watch lasts.
    std::optional<QPoint> asked() const { return m_asked; }
    // One look at the window, as the timer takes one.
    void settle();

private:
    QWidget *m_window;
    Window m_hooks;
    std::optional<QPoint> m_asked;
    // How often the window was put there since, since when it was asked and
    // since when it stayed.
    int m_corrections = 0;
    QElapsedTimer m_age;
    QElapsedTimer m_held;
    bool m_met = false;
    QTimer *m_timer;
};
