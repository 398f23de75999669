#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window saved at `window` (outer rectangle, frame included) must
// open so that it can be grabbed: `band` is the height of its top strip that
// a person drags it by (frame title bar, menu bar, title band), `available`
// the screens' available areas (without panels).
//
// A window whose band meets one available area at least `band` pixels high
// and a third of the window's width wide stays exactly where it is: a
// partly hidden window that can still be dragged is the user's choice.
// Otherwise it goes to the nearest place (shortest move) wholly inside one
// of the areas; a window larger than an area is put at that area's top-left
// corner, so its band shows. No areas: the place is kept.
QPoint grabbablePlace(const QRect &window, int band, const QList<QRect> &available);
