#pragma once

// Installs the window's texts in the user's language, when the program
// carries them (Swedish and German, compiled into the executable), on the
// application object. Call it once, after the QApplication exists and before
// the first window is built. Qt's own catalogue for that language is loaded
// with it from Qt's translations folder, where the system has one. English
// and every language without a catalogue of ours keep the source texts; for
// them nothing is loaded or looked up on disk.
void installTranslations();
