/*
 * Treats Qt's offscreen and minimal platforms as running without a display.
 */
#include "host/host_display.h"

#include <QGuiApplication>

bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
