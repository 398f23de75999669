/*
 * Tests the window's top strip against the areas first, and only when none shows enough of it
 * compares the squared distances of the clamped places.
 */
#include "ui/ScreenPlace.h"

#include <algorithm>
#include <limits>

QPoint grabbablePlace(const QRect &window, int band, const QList<QRect> &available)
{
    if (available.isEmpty() || window.isEmpty())
        return window.topLeft();
    // The window is not empty here, so its height is at least 1 and the clamp's bounds are in
    // order.
    band = std::clamp(band, 1, window.height());
    const QRect strip(window.topLeft(), QSize(window.width(), band));
    // Rounded up: a window 100 wide needs 34 pixels showing.
    const int wideEnough = (window.width() + 2) / 3;
    for (const QRect &area : available) {
        const QRect shown = strip.intersected(area);
        if (shown.height() >= band && shown.width() >= wideEnough)
            return window.topLeft();
    }

    QPoint best = window.topLeft();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &area : available) {
        // Within the area on each axis; the top-left wins where it is too small.
        const int left = std::max(area.left(), std::min(window.left(), area.right() + 1 - window.width()));
        const int top = std::max(area.top(), std::min(window.top(), area.bottom() + 1 - window.height()));
        const qint64 dx = left - window.left();
        const qint64 dy = top - window.top();
        const qint64 distance = dx * dx + dy * dy;
        // Strictly less, so of equally near areas the first listed wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = QPoint(left, top);
        }
    }
    return best;
}
