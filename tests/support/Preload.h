// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The environment items ("NAME=value") that preload a hook into a program, with the sanitizers
// told that a library preloaded before their runtime is meant.
inline QStringList preloading(const QString &hook)
{
    QString sanitizerOptions = qEnvironmentVariable("ASAN_OPTIONS");
    if (!sanitizerOptions.isEmpty())
        sanitizerOptions += QLatin1Char(':');
    sanitizerOptions += QStringLiteral("verify_asan_link_order=0");
    return {QStringLiteral("LD_PRELOAD=") + hook,
            QStringLiteral("ASAN_OPTIONS=") + sanitizerOptions};
}
