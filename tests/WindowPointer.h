#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

// Pointer events as the window system delivers them: to the top-level window
// at a point, so that whatever widget lies there takes them, as it would
// take a user's click. A widget covering another is caught this way; an
// event sent straight to a widget would pass under it.
namespace ovel::test {

// A point of widget (its centre when not given) in its top-level window.
inline QPoint inWindow(const QWidget *widget, std::optional<QPoint> at = {})
{
    return widget->mapTo(widget->window(), at.value_or(widget->rect().center()));
}

inline void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, std::optional<QPoint> at = {})
{
    QTest::mouseClick(widget->window()->windowHandle(), button, {}, inWindow(widget, at));
}

inline void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, std::optional<QPoint> at = {})
{
    QTest::mousePress(widget->window()->windowHandle(), button, {}, inWindow(widget, at));
}

inline void release(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, std::optional<QPoint> at = {})
{
    QTest::mouseRelease(widget->window()->windowHandle(), button, {}, inWindow(widget, at));
}

} // namespace ovel::test
