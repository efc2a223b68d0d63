// SPDX-License-Identifier: MIT
#include "ui/TrayIcon.h"

#include "platform/DesktopNotifications.h"
#include "platform/LogCategories.h"
#include "platform/TrayHost.h"
#include "ui/TrayIconPlacement.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace {

// GNOME's AppIndicator extension (46) drops the item by a race of its own in about one run in six
// under load (8 of 50 with Qt 5), so three registrations in a row all dropped are rarer than 1 in
// 200; a watcher that drops every item gets no more than this many for each show of the icon.
constexpr int registrationsAfterDrop = 3;

// The same pictures in an icon with a cache key of its own.
QIcon copyWithKeyOfItsOwn(const QIcon &icon)
{
    QIcon copy;
    for (const QSize &size : icon.availableSizes())
        copy.addPixmap(icon.pixmap(size));
    return copy;
}

// Only LXQt's platform theme makes its tray item anew at every show (see showIcon). Elsewhere a
// copy would do harm: Qt 5.15's setContextMenu disconnects the new menu instead of the old one,
// so both would open at a right click.
bool themeRemakesItemAtShow()
{
    return qEnvironmentVariable("QT_QPA_PLATFORMTHEME")
               .split(u':')
               .value(0)
               .compare(QLatin1String("lxqt"), Qt::CaseInsensitive)
        == 0;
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
        qCDebug(lcTray) << "notification undelivered; icon on screen:" << iconOnScreen();
        if (lastWasVerse && !iconOnScreen())
            emit unseen();
    });
    connect(host, &TrayHost::changed, this, &TrayIcon::trayChanged);
    connect(host, &TrayHost::answered, this, &TrayIcon::watcherAnswered);
    connect(host, &TrayHost::itemDropped, this, &TrayIcon::registerAgain);
    trayChanged();
}

TrayIcon::~TrayIcon()
{
    // Before the menu it may hold.
    delete qtIcon;
}

void TrayIcon::show()
{
    wanted = true;
    registrationsLeft = registrationsAfterDrop;
    if (!qtIcon)
        return;
    if (onStatusNotifierHost) {
        showWhenAnswered = true;
        host->ask();
    } else {
        showIcon();
    }
}

void TrayIcon::hide()
{
    wanted = false;
    showWhenAnswered = false;
    if (qtIcon)
        qtIcon->hide();
}

void TrayIcon::showMessage(NotificationKind kind, const QString &title, const QString &text,
                           int milliseconds)
{
    lastWasVerse = kind == NotificationKind::DaysVerse;
    const Message message{kind, title, text, milliseconds};
    if (host->settled())
        deliver(message);
    else
        waiting = message;
}

void TrayIcon::trayChanged()
{
    const TrayHost::Tray tray = host->tray();
    if (!qtIcon && tray != TrayHost::Tray::None)
        createIcon(tray == TrayHost::Tray::StatusNotifier);
    if (host->settled() && waiting) {
        const Message message = *waiting;
        waiting.reset();
        deliver(message);
    }
}

void TrayIcon::watcherAnswered()
{
    if (qtIcon && showWhenAnswered && wanted) {
        showWhenAnswered = false;
        showIcon();
    }
}

// Qt registers its item with the watcher only when the icon is shown, so it is shown anew.
void TrayIcon::registerAgain()
{
    if (!qtIcon || !onStatusNotifierHost || !wanted || !qtIcon->isVisible()
        || registrationsLeft == 0)
        return;
    --registrationsLeft;
    qCDebug(lcTray) << "item dropped; registering it again," << registrationsLeft << "more left";
    qtIcon->hide();
    showWhenAnswered = true;
    host->ask();
}

void TrayIcon::createIcon(bool statusNotifier)
{
    // Qt makes the same choice when the first icon is made, and keeps it for the whole run; on a
    // D-Bus tray this comes right after the watcher's answer.
    onStatusNotifierHost = statusNotifier;
    qCDebug(lcTray) << "icon made for"
                    << (statusNotifier ? "a StatusNotifierItem host" : "an XEmbed tray");
    qtIcon = new QSystemTrayIcon(icon, this);
    qtIcon->setContextMenu(menu);
    qtIcon->setToolTip(QCoreApplication::applicationName());
    // A click on the icon shows it is on screen, whatever the desktop said; it comes before the
    // click is passed on, so a balloon it asks for never counts as unseen.
    connect(qtIcon, &QSystemTrayIcon::activated, this, [this] { clickedOn = true; });
    connect(qtIcon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    if (!onStatusNotifierHost)
        connect(qtIcon, &QSystemTrayIcon::messageClicked, this, &TrayIcon::messageClicked);
    if (wanted)
        showIcon();
}

void TrayIcon::showIcon()
{
    if (qtIcon->isVisible())
        return;
    // LXQt's platform theme makes its StatusNotifierItem anew at every show and exports the
    // menu again, while the menu still carries the marker of the export before: libdbusmenu-qt
    // then takes the menu as exported and sends it without entries ("No id for action"), so
    // the menu is empty and Quit out of reach. A menu that was never exported goes out whole,
    // so every show after the first gets a new copy of the menu there.
    // The new item also skips a picture whose cache key it takes for the one it has, and now and
    // then finds the key of an item before it there (seen after the third show, one run in ten):
    // it then shows no picture. A copy of the icon has a key no item has seen.
    if (iconShownBefore && themeRemakesItemAtShow()) {
        auto fresh = std::make_unique<QMenu>();
        fresh->addActions(menu->actions());
        qtIcon->setContextMenu(fresh.get());
        shownMenu = std::move(fresh);
        qtIcon->setIcon(copyWithKeyOfItsOwn(icon));
    }
    iconShownBefore = true;
    qCDebug(lcTray) << "icon shown";
    qtIcon->show();
}

void TrayIcon::deliver(const Message &message)
{
    if (!qtIcon || onStatusNotifierHost || !host->shows(TrayHost::Tray::Embedding)) {
        qCDebug(lcTray) << "message goes to the notification server";
        notifications->show(message.kind, message.title, message.text, message.milliseconds);
        return;
    }
    // A balloon shown before the tray has placed a new icon would point at the screen's corner.
    const QPointer<QSystemTrayIcon> shownIcon = qtIcon;
    whenTrayIconPlaced(this, [shownIcon, message] {
        qCDebug(lcTray) << "balloon beside the XEmbed icon";
        if (shownIcon)
            shownIcon->showMessage(message.title, message.text, QSystemTrayIcon::Information,
                                   message.milliseconds);
    });
}

// Where the icon is, the program is not invisible, whatever became of a notification.
bool TrayIcon::iconOnScreen() const
{
    return qtIcon && qtIcon->isVisible()
        && (clickedOn
            || host->shows(onStatusNotifierHost ? TrayHost::Tray::StatusNotifier
                                                : TrayHost::Tray::Embedding));
}
