#pragma once

#include <QColor>

// The program's olive accent: listing text, title band, the About dialog's
// name, links and copyright line.
inline const QColor AccentColour(191, 189, 15);

// Where the title band's gradient ends, at the right edge.
inline const QColor TitleGradientEnd(55, 53, 7);

inline QColor accentWithAlpha(int alpha)
{
    QColor colour = AccentColour;
    colour.setAlpha(alpha);
    return colour;
}
