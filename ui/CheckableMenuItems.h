#pragma once

// Makes a screen reader say which menu items can be checked. Qt names every
// menu item a plain "menu item" and says "checked" only of a checked one, so
// an unchecked option sounds like a command. Once this is called, a
// checkable item is a check box, and one of an exclusive group a radio
// button, each saying whether it is checked; it keeps its name, its place in
// the menu and its press action. Call it once, after the QApplication
// exists.
void exposeCheckableMenuItems();
