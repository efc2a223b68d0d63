// SPDX-License-Identifier: MIT
#include "platform/StartAtLogon.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>

namespace {

const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// The Run value is named after the program.
QString valueName()
{
    return QCoreApplication::applicationName();
}

} // namespace

bool isStartAtLogonRegistered()
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    return !run.value(valueName(), QString()).toString().isEmpty();
}

void registerStartAtLogon(const QString &executablePath)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    // The Run key takes a command line: the path is quoted so that blanks in it stay in it.
    QString path = executablePath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    run.setValue(valueName(), QString(QLatin1Char('"') + path + QLatin1Char('"')));
}

void unregisterStartAtLogon()
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(valueName());
}
