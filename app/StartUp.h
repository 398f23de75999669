#pragma once

#include "shell/MainForm.h"
#include "converter/OvelForm.h"
#include "app/SessionEnd.h"

#include <QString>

#include <memory>

// Style and fonts every window of the program expects. Call it once, after
// the QApplication exists and before the first window is built.
void prepareApplication();

// The program's two forms. Members are built in declaration order and
// destroyed in the reverse one: the host (which creates the About dialog and
// loads the settings) before the converter, and at the end the converter lets
// go of its panel before the host saves its settings and closes.
//
// On a first start, with no settings file beside executablePath, show()
// first shows the About dialog modally and shows the host only once it has
// been closed.
struct TOvelProgram
{
    // The settings live beside the running executable, or beside
    // executablePath where one is given. Either way the program saves and
    // closes when the session ends (TSessionEnd), unless another program
    // in this process already watches it.
    TOvelProgram();
    explicit TOvelProgram(const QString &executablePath);

    // Shows the host (after the About dialog on a first start) and gives the
    // value field the keyboard focus.
    void show();

    // Lets the session end go of the windows first, so that a session
    // signal during the save at exit is taken and ignored.
    ~TOvelProgram();

    // Declared first, destroyed last: its signal handlers outlive the
    // host's save at exit.
    std::unique_ptr<TSessionEnd> sessionEnd;
    TfrmMain frmMain;
    TfrmOvel frmOvel;

private:
    void watchSessionEnd();
};
