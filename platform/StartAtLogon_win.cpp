#include "platform/StartAtLogon.h"

#include <QSettings>
#include <QString>

namespace {

const QString kRunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValueName = QStringLiteral("Quillmere");

} // namespace

bool isStartAtLogonRegistered()
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    return !run.value(kValueName, QString()).toString().isEmpty();
}

void registerStartAtLogon(const QString &executablePath)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    // The Run key takes a command line: the path is quoted so that blanks in it stay in it.
    QString path = executablePath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    run.setValue(kValueName, QString(QLatin1Char('"') + path + QLatin1Char('"')));
}

void unregisterStartAtLogon()
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(kValueName);
}
