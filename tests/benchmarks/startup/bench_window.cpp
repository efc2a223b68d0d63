// SPDX-License-Identifier: MIT
// Times the settings window's part of start-up in-process, on the offscreen platform: from the
// text's reading begun and the MainWindow constructor to showMessage returning, as main does it.
// The first window pays the one-off costs (style, icons, the resource text's first touch); later
// ones show the steady cost.
//
//     bench_window [repetitions]       (default 15)

#include "app/Identity.h"
#include "tests/benchmarks/Median.h"

#include "scripture/ScriptureReading.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Timing
{
    double constructMs;
    double showMessageMs;
    double totalMs() const { return constructMs + showMessageMs; }
};

Timing timeOneWindow()
{
    QElapsedTimer timer;
    timer.start();
    ScriptureReading scripture(QString::fromLatin1(kEmbeddedScripturePath));
    auto *window = new MainWindow(scripture);
    const qint64 constructed = timer.nsecsElapsed();
    window->setWindowTitle(QCoreApplication::applicationName());
    window->showMessage();
    const qint64 shown = timer.nsecsElapsed();
    delete window;
    return {constructed / 1e6, (shown - constructed) / 1e6};
}

// The offscreen platform has no tray, and every tray icon says so; with no tray the window shows
// itself, and the platform says what it cannot do for that window. The figures are what matters.
void dropTrayWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("systemTrayWindowChanged"))
        || message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[])
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    qInstallMessageHandler(dropTrayWarnings);
    char platformOption[] = "-platform";
    char platformName[] = "offscreen";
    char *qtArguments[] = {argv[0], platformOption, platformName, nullptr};
    int qtArgumentCount = 3;
    QApplication app(qtArgumentCount, qtArguments);
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
    QApplication::setWindowIcon(QIcon(QStringLiteral("://images/main_icon.ico")));
    QApplication::setQuitOnLastWindowClosed(false);

    const Timing first = timeOneWindow();
    std::vector<double> construct, message, total;
    for (int i = 0; i < repetitions; ++i) {
        const Timing t = timeOneWindow();
        construct.push_back(t.constructMs);
        message.push_back(t.showMessageMs);
        total.push_back(t.totalMs());
    }

    std::printf(
        "Text reading begun, MainWindow constructor to showMessage returning (offscreen)\n");
    std::printf("  first window:              %8.2f ms (constructor %.2f, showMessage %.2f)\n",
                first.totalMs(), first.constructMs, first.showMessageMs);
    std::printf("  median of %2d more windows: %8.2f ms (constructor %.2f, showMessage %.2f)\n",
                repetitions, median(total), median(construct), median(message));
    return 0;
}
