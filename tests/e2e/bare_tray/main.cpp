// SPDX-License-Identifier: MIT
// The least a tray program can be: one docked icon and one balloon. The start-up benchmark
// measures the real program against it, as Qt gives it and, with --raster, without the GL stack
// (the way the program itself starts).

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>

#include <cstring>

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--raster") == 0)
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QSystemTrayIcon trayIcon(QIcon(QStringLiteral("://images/main_icon.ico")));
    trayIcon.show();
    trayIcon.showMessage(QStringLiteral("Today Bible verse"),
                         QStringLiteral("In the beginning God created the heavens and the earth."),
                         QSystemTrayIcon::Information, 10000);
    return app.exec();
}
