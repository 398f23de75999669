#pragma once

#include <optional>

// Makes sure the program can start before Qt is started: that the process
// may hold open the files a desktop program needs (raising the open-files
// limit where it is too low and may be raised), and that the window system
// it will ask Qt for answers, as Qt aborts (status 134) on a display that
// does not, a dead Wayland socket or a missing plug-in. Picks the plug-in
// as PlatformChoice plans it, tells the user in one line on standard error
// what differs from what was asked for, and sets QT_QPA_PLATFORM or the
// "-platform" argument to the plan's choice.
//
// Returns the exit status when the program must end here (1, after one
// line naming the cause), nothing when QApplication may be built with the
// same argc and argv.
std::optional<int> startPlatform(int argc, char *argv[]);
