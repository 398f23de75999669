/*
 * Tells native Wayland from other platforms by the prefix of Qt's platform name.
 */
#include "ui/WindowPlacing.h"

#include <QGuiApplication>

bool windowsArePlacedByTheProgram()
{
    // "wayland", "wayland-egl", "wayland-xcomposite-glx", ...
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
