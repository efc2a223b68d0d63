// The least a tray program can be: one docked icon and one balloon. The start-up benchmark
// measures the real program against it.

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QSystemTrayIcon trayIcon(QIcon(QStringLiteral("://images/main_icon.ico")));
    trayIcon.show();
    trayIcon.showMessage(QStringLiteral("Today Bible verse"),
                         QStringLiteral("In the beginning God created the heavens and the earth."),
                         QSystemTrayIcon::Information, 10000);
    return app.exec();
}
