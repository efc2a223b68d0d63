// SPDX-License-Identifier: MIT
#include "ui/TrayIcon.h"

#include "platform/DesktopNotifications.h"
#include "platform/TrayHost.h"

#include <QMenu>
#include <QTimer>

namespace {

// Quick looks while a login's panel is still on its way, then slow ones for a desktop that may
// never get a tray, so that waiting costs next to nothing.
constexpr int trayPollMs = 250;
constexpr int trayQuickLooks = 120;
constexpr int traySlowPollMs = 2000;
// A panel such as Xfce's takes the XEmbed selection and registers its StatusNotifierItem host
// moments apart; where the watcher is already up, give the host this many looks to follow.
constexpr int xembedWaitLimit = 8;

// The same pictures in an icon with a cache key of its own.
QIcon copyWithKeyOfItsOwn(const QIcon &icon)
{
    QIcon copy;
    for (const QSize &size : icon.availableSizes())
        copy.addPixmap(icon.pixmap(size));
    return copy;
}

} // namespace

TrayIcon::TrayIcon(const QIcon &icon, QMenu *menu, QObject *parent)
    : QObject(parent)
    , icon(icon)
    , menu(menu)
    , host(new TrayHost(this))
    , notifications(new DesktopNotifications(this))
{
    connect(notifications, &DesktopNotifications::clicked, this, &TrayIcon::messageClicked);
    connect(notifications, &DesktopNotifications::undelivered, this, [this] {
        if (!qtIcon && lastWasVerse)
            emit unseen();
    });
    const bool statusNotifierHost = host->hasStatusNotifierHost();
    if (!host->mayAppearLater() || statusNotifierHost || host->hasXEmbedTray()) {
        createIcon(statusNotifierHost);
        return;
    }
    trayPoll = new QTimer(this);
    connect(trayPoll, &QTimer::timeout, this, &TrayIcon::lookForTray);
    trayPoll->start(trayPollMs);
}

TrayIcon::~TrayIcon()
{
    // Before the menu it may hold.
    delete qtIcon;
}

void TrayIcon::show()
{
    wanted = true;
    if (qtIcon && !qtIcon->isVisible())
        showIcon();
}

void TrayIcon::hide()
{
    wanted = false;
    if (qtIcon)
        qtIcon->hide();
}

void TrayIcon::showMessage(NotificationKind kind, const QString &title, const QString &text,
                           int milliseconds)
{
    if (qtIcon && !onStatusNotifierHost)
        qtIcon->showMessage(title, text, QSystemTrayIcon::Information, milliseconds);
    else
        notifications->show(kind, title, text, milliseconds);
    lastWasVerse = kind == NotificationKind::DaysVerse;
}

void TrayIcon::lookForTray()
{
    if (++trayLooks == trayQuickLooks)
        trayPoll->setInterval(traySlowPollMs);
    const bool statusNotifierHost = host->hasStatusNotifierHost();
    if (!statusNotifierHost) {
        if (!host->hasXEmbedTray())
            return;
        if (host->hasStatusNotifierWatcher() && ++xembedWaits < xembedWaitLimit)
            return;
    }
    trayPoll->stop();
    createIcon(statusNotifierHost);
}

void TrayIcon::createIcon(bool statusNotifierHost)
{
    // Qt asks the same question when the first icon is made, and keeps its answer; the host's
    // questions (and its X connection) are not needed any more.
    onStatusNotifierHost = statusNotifierHost;
    delete host;
    host = nullptr;
    qtIcon = new QSystemTrayIcon(icon, this);
    qtIcon->setContextMenu(menu);
    connect(qtIcon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    if (!onStatusNotifierHost)
        connect(qtIcon, &QSystemTrayIcon::messageClicked, this, &TrayIcon::messageClicked);
    if (wanted)
        showIcon();
}

void TrayIcon::showIcon()
{
    // LXQt's platform theme makes its StatusNotifierItem anew at every show and exports the
    // menu again, while the menu still carries the marker of the export before: libdbusmenu-qt
    // then takes the menu as exported and sends it without entries ("No id for action"), so
    // the menu is empty and Quit out of reach. A menu that was never exported goes out whole,
    // so every show after the first gets a new copy of the menu.
    // The new item also skips a picture whose cache key it takes for the one it has, and now and
    // then finds the key of an item before it there (seen after the third show, one run in ten):
    // it then shows no picture. A copy of the icon has a key no item has seen.
    if (iconShownBefore) {
        auto fresh = std::make_unique<QMenu>();
        fresh->addActions(menu->actions());
        qtIcon->setContextMenu(fresh.get());
        shownMenu = std::move(fresh);
        qtIcon->setIcon(copyWithKeyOfItsOwn(icon));
    }
    iconShownBefore = true;
    qtIcon->show();
}
