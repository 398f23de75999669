#pragma once

#include <QIcon>

// The program's icon: the one SVG drawing of the icon theme, rendered at
// build time and compiled in at the sizes a window shows (16 to 64 pixels).
QIcon programIcon();

// Tells the window system who the program is: the icon of every window and
// the desktop entry it was started from (its name, com.pelmar.ovel).
void setProgramIdentity();
