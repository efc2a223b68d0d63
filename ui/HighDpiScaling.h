// SPDX-License-Identifier: MIT
#pragma once

// Called before the application object exists: at 200 % every window is then scaled evenly and
// the icons' larger images are picked.
void scaleForHighDpi();
