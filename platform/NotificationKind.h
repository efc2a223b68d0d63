// SPDX-License-Identifier: MIT
#pragma once

// The program's two kinds of desktop notification.
enum class NotificationKind {
    DaysVerse,
    CloseNotice,
};
