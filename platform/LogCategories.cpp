// SPDX-License-Identifier: MIT
#include "platform/LogCategories.h"

// Debug lines are off by default; warnings and above would still show, and the program has none.
Q_LOGGING_CATEGORY(lcTray, "quillmere.tray", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNotifications, "quillmere.notifications", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLock, "quillmere.lock", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLog, "quillmere.log", QtInfoMsg)
