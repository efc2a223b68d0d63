// SPDX-License-Identifier: MIT
#pragma once

class QString;

// Whether the program is set to start when the user logs on, and the two ways to change that.
// The answer is read from the desktop's own record every time; failures are silent.
bool isStartAtLogonRegistered();
void registerStartAtLogon(const QString &executablePath);
void unregisterStartAtLogon();
