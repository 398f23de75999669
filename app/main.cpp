/*
 * Lets the platform start end the process with its own status before any QApplication exists.
 */
#include "app/PlatformStart.h"
#include "app/StartUp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = startPlatform(argc, argv))
        return *status;
    QApplication app(argc, argv);
    prepareApplication();

    TOvelProgram program;
    program.show();
    return app.exec();
}
