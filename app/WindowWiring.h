#pragma once

class TfrmMain;

// What ties the program's windows together, done by the start-up that
// builds them, so that no window needs to know another beyond its host.

// Names the program on its host, and gives the About dialog the program's
// credits and addresses for whenever the host builds it.
void wireWindows(TfrmMain &host);

// On the first start (no settings file yet) shows the About dialog modally
// and returns once it is closed; called before the host is shown.
void showAboutOnFirstStart(TfrmMain &host);
