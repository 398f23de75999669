#pragma once

#include <QIcon>

#include <functional>

// An icon whose pictures are made the first time anyone asks for a picture,
// a size or a paint, not when the icon is made: start-up then pays nothing
// for pictures the first window does not show (menu glyphs, a menu bar's
// overflow arrow). Until then it counts as not null without making anything.
// make is called at most once for the icon and all its copies; the icon it
// returns answers every request from then on, exactly as it would have
// answered them itself.
QIcon deferredIcon(std::function<QIcon()> make);
