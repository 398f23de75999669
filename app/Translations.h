#pragma once

// Installs the window's texts in the user's language, when the program
// carries them (Swedish and German, compiled into the executable), on the
// application object. Call it once, after the QApplication exists and before
// the first window is built. English and every language without a catalogue
// keep the source texts; for them nothing is loaded or looked up on disk.
void installTranslations();
