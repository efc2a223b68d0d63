// SPDX-License-Identifier: MIT
#include "platform/QuitOnSignal.h"

// Windows has no termination signals to catch; ending a session reaches Qt as window messages.
void quitOnTerminationSignals(QCoreApplication &)
{}
