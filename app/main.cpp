// SPDX-License-Identifier: MIT
#include "app/Identity.h"
#include "daily/DailyChoice.h"
#include "platform/FileVersion.h"
#include "platform/HeapTrim.h"
#include "platform/QuitOnSignal.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"
#include "platform/WorkingFolder.h"
#include "scripture/ScriptureReading.h"
#include "ui/HighDpiScaling.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QUrl>

#include <string>

int main(int argc, char *argv[])
{
    // data.dat is kept in the working folder, which must be settled before anything reads it.
    leaveSystemWorkingFolder();

    // A second copy leaves before it creates anything, so it can neither show nor write a thing.
    SingleInstance instance(QString::fromLatin1(kApplicationName));
    if (const int refused = instance.claimOrExitCode())
        return refused;

    // The text is read while the toolkit starts (a third of start-up); the settings window builds
    // its model from this reading.
    ScriptureReading scripture(QString::fromLatin1(kEmbeddedScripturePath));

    // Nothing here draws with OpenGL; without this the first balloon makes the xcb platform load
    // the whole GL driver stack, which costs about 50 ms and 50 MB. Set here rather than through
    // the environment, which the browser started from the links would inherit.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    scaleForHighDpi();
    QApplication app(argc, argv);
    instance.keepWhileRunning(&app);

    QString version = QStringLiteral("1.0.0.0");
    const std::wstring executable = QCoreApplication::applicationFilePath().toStdWString();
    unsigned major = 0, minor = 0, build = 0, revision = 0;
    if (readFileVersion(executable.c_str(), major, minor, build, revision))
        version = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);

    seedDrawsFromSystem();

    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(version);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
    QCoreApplication::setOrganizationDomain(QUrl(QString::fromLatin1(kMakerUrl)).host());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    QApplication::setWindowIcon(QIcon(QStringLiteral("://images/main_icon.ico")));
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals(app);
    quitAtSessionEnd(app);

    MainWindow window(scripture);
    window.setWindowTitle(QCoreApplication::applicationName());
    // Long enough for the balloon to be on the screen first: the trim is not on the way to it.
    constexpr int heapTrimDelayMs = 1000;
    window.showMessage();
    QTimer::singleShot(heapTrimDelayMs, &releaseFreedHeap);
    return app.exec();
}
