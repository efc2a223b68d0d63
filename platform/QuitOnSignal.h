// SPDX-License-Identifier: MIT
#pragma once

class QCoreApplication;

// Makes SIGTERM, SIGINT and SIGHUP end the program the way "Quit" does: the event loop returns 0
// after aboutToQuit, so everything saved at quit is saved. Call once, on the GUI thread, after
// the application object exists. Does nothing where these signals do not exist.
void quitOnTerminationSignals(QCoreApplication &app);
