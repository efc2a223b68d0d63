// SPDX-License-Identifier: MIT
// Stands in for the program in the tests that need real processes. Like main, it takes the
// single-instance claim before anything else (leaving as main does without it) and ends in order
// on the termination signals. It says "ready" once it runs, and quits when its standard input
// closes. Given a file name, it writes that file on aboutToQuit, as the program saves its data
// then.

#include "app/Identity.h"
#include "platform/QuitOnSignal.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    SingleInstance instance(QString::fromLatin1(kApplicationName));
    if (const int refused = instance.claimOrExitCode())
        return refused;

    QCoreApplication app(argc, argv);
    instance.keepWhileRunning(&app);
    quitOnTerminationSignals(app);

    const QString marker = QCoreApplication::arguments().value(1);
    if (!marker.isEmpty()) {
        QObject::connect(&app, &QCoreApplication::aboutToQuit, [marker] {
            QFile file(marker);
            if (file.open(QIODevice::WriteOnly))
                file.write("quit\n");
        });
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input, &app] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            app.quit();
        }
    });

    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
