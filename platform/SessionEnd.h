// SPDX-License-Identifier: MIT
#pragma once

class QCoreApplication;

// Makes the end of the desktop session end the program the way "Quit" does. The session manager's
// word to die (XSMP's Die on X11) reaches the application as a Quit event, which the toolkit drops
// while a shown window refuses to close, as the settings window does (its close hides it): the
// day's entry would be lost at every logout with the window open. Call once, after the
// application object exists.
void quitAtSessionEnd(QCoreApplication &app);
