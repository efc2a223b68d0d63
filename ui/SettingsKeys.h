// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The keys of the settings window's stored settings. Their spellings, "displyTime" included, are
// what every stored settings file holds, so they stay; the form once read them with "//", which
// QSettings folds into "/", so both spellings name the same keys.
namespace SettingsKeys {
inline const QString geometry = QStringLiteral("Quillmere/mainwindow/geometry");
inline const QString state = QStringLiteral("Quillmere/mainwindow/state");
inline const QString displayTime = QStringLiteral("Quillmere/mainwindow/displyTime");
} // namespace SettingsKeys
