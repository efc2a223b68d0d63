#include "app/Identity.h"
#include "platform/FileVersion.h"
#include "platform/QuitOnSignal.h"
#include "platform/SingleInstance.h"
#include "ui/MainWindow.h"
#include "ui/TrayIconPlacement.h"

#include <QApplication>
#include <QIcon>
#include <QTime>
#include <QUrl>

#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    // A second copy leaves before it creates anything, so it can neither show nor write a thing.
    SingleInstance instance(QString::fromLatin1(kApplicationName));
    if (const int refused = instance.claimOrExitCode())
        return refused;

    // Both must be set before the application object exists; at 200 % they scale every window
    // evenly and pick the icons' larger images.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);

    QString version = QStringLiteral("1.0.0.0");
    const std::wstring executable = QCoreApplication::applicationFilePath().toStdWString();
    unsigned major = 0, minor = 0, build = 0, revision = 0;
    if (readFileVersion(executable.c_str(), major, minor, build, revision))
        version = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);

    std::srand(static_cast<unsigned>(QTime::currentTime().msec()));

    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(version);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
    QCoreApplication::setOrganizationDomain(QUrl(QString::fromLatin1(kMakerUrl)).host());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    QApplication::setWindowIcon(QIcon(QStringLiteral("://images/main_icon.ico")));
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals(app);

    MainWindow window;
    window.setWindowTitle(QCoreApplication::applicationName());
    whenTrayIconPlaced(&window, [&window] { window.showMessage(); });
    return app.exec();
}
