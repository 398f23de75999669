#pragma once

#include "app/PlatformStart.h"
#include "app/StartUp.h"

#include <QApplication>
#include <QtTest>

// QTEST_MAIN for suites that run the whole program in-process: the start-up
// that main runs (the window system checked and chosen, the application,
// the program's style, fonts and translations) comes before the first
// test, so that what the suite runs is what a user runs. The suite builds
// TOvelProgram as main does.
#define OVEL_PROGRAM_TEST_MAIN(TestObject)                                                                           \
    int main(int argc, char *argv[])                                                                                 \
    {                                                                                                                \
        if (const std::optional<int> status = startPlatform(argc, argv))                                             \
            return *status;                                                                                          \
        QApplication app(argc, argv);                                                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                     \
        prepareApplication();                                                                                        \
        TestObject test;                                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                                      \
    }
