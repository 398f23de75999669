#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QStringList>
#include <QTest>
#include <QUrl>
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

// A drag that enters a top-level window at a point of it and, if the window
// takes it there, drops. True when the drop was taken.
inline bool drop(QWidget *window, QPoint at, const QMimeData &data)
{
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &dropped);
    return dropped.isAccepted();
}

// Local files dropped as a file manager drags them: as a list of file URLs.
inline bool dropFiles(QWidget *window, QPoint at, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    return drop(window, at, data);
}

} // namespace ovel::test
