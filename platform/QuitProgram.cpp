// SPDX-License-Identifier: MIT
#include "platform/QuitProgram.h"

#include <QCoreApplication>

// Tells the main event loop to return 0; without a running loop it has no effect.
void quitProgram()
{
    QCoreApplication::exit(0);
}
