// SPDX-License-Identifier: MIT
#include "ui/HighDpiScaling.h"

#include <QCoreApplication>

void scaleForHighDpi()
{
    // Qt 6 always does both and no longer has the switches.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}
