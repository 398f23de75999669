#pragma once

#include <QAccessible>

class QWidget;

// Gives a widget the role a screen reader should announce, where Qt would
// call it a plain "client" (AT-SPI "filler") or a static picture: the host
// window a frame, a painted caption static text, a picture that acts as a
// button a button, a label that acts as a link a link.
//
// With pressable set, the accessible "press" action clicks the widget with
// the left button at its centre, so it does exactly what a click does.
// The widget's name and description stay its accessibleName and
// accessibleDescription (or, for a window, its title).
void setAccessibleRole(QWidget *widget, QAccessible::Role role, bool pressable = false);
