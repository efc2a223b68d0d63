// SPDX-License-Identifier: MIT
#include "platform/WorkingFolder.h"

// A desktop's autostart starts the program in the home folder, where data.dat belongs.
void leaveSystemWorkingFolder()
{}
