// SPDX-License-Identifier: MIT
#pragma once

// Ends the event loop, whatever the windows do: exec() returns 0 after aboutToQuit, so everything
// saved at quit is saved. Not QCoreApplication::quit(), which in Qt 6 first closes every window and
// gives up at the first that refuses, as the settings window always does (its close hides it).
void quitProgram();
