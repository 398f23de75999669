#pragma once

#include <QPixmap>

// The About dialog's pictures, drawn here rather than loaded, on a transparent
// background. Both need a QGuiApplication.

// The logo: a pyramid of bytes, each step wider than the one above, gold on
// olive, 200x232.
QPixmap drawAboutLogo();

// The pay button's glyph: a card and a dollar coin, 73x44.
QPixmap drawPayGlyph();
