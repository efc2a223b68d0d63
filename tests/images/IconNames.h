// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The icon files under images/ in the resources: the program's own icon, and the symbols that
// its menus and buttons show.
inline const QString kMainIconName = QStringLiteral("main_icon.ico");
inline const QStringList kSymbolIconNames{
    QStringLiteral("Actions-help-about.ico"),  QStringLiteral("Apps-ktip.ico"),
    QStringLiteral("Actions-edit-delete.ico"), QStringLiteral("Actions-dialog-close.ico"),
    QStringLiteral("Actions-arrow-left.ico"),  QStringLiteral("Actions-arrow-right.ico"),
};
