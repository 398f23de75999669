#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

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

// Gives one role of the widget's palette its own colour; the other roles
// keep following the parent.
inline void setPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}
