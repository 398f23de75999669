#pragma once

#include <QFont>
#include <QString>

// The program asks for Windows faces by name (Tahoma, Courier New, Comic Sans
// MS, MS Sans Serif). This makes each of them resolve to the face itself or
// to a registered look-alike, never to whatever the font system picks.
// Call it once after the QApplication exists and before any window is built.
void registerWindowsFonts();

// Wine's bold Tahoma, which no first window uses: reading a face costs a
// start as much as a row of widgets, so it comes once the window is up.
// Until then bold Tahoma is the regular face thickened. Safe to call again.
void registerWindowsBoldFonts();

// The family to ask for in place of a Windows face: the face itself when it
// is installed, else its registered look-alike. Asked for by a name it does
// not have, the font system first sorts every installed font to find a
// stand-in, and then again for the look-alike's fallbacks.
QString windowsFamily(const QString &face);

// Tahoma 8 pt: the face of the forms, their menus and the value field.
QFont formFont();

// Makes formFont() the application's font, so that text laid out before a
// widget takes its own font (a QTextEdit's empty document) needs no font of
// its own. The windows that take their font from the application and not
// from a form (message boxes, context menus, tooltips) keep the one they
// had. Call it once, after registerWindowsFonts() and before any widget.
void makeFormFontDefault();
