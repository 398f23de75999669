#pragma once

// The program asks for Windows faces by name (Tahoma, Courier New, Comic Sans
// MS, MS Sans Serif). This makes each of them resolve to the face itself or
// to a registered look-alike, never to whatever the font system picks.
// Call it once after the QApplication exists and before any window is built.
void registerWindowsFonts();
