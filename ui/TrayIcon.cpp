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

// The same pictures in an icon with a cache key of its own.
QIcon copyWithKeyOfItsOwn(const QIcon &icon)
{
    QIcon copy;
    // QIcon's cache key belongs to the icon object and not to its pictures, so filling a new one
    // size by size gives equal pictures under a different key.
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
        qCDebug(lcTray) << "notification undelivered; icon on screen:" << iconOnScreen(sight());
        if (unseenAfterUndelivered(lastWasVerse, sight()))
            emit unseen();
    });
    connect(host, &TrayHost::changed, this, &TrayIcon::trayChanged);
    connect(host, &TrayHost::answered, this, [this] { apply({IconEvent::Answered}); });
    // The drop is reported along with whether the icon is visible at that moment; before any icon
    // has been made this counts as not visible.
    connect(host, &TrayHost::itemDropped, this, [this] {
        apply({IconEvent::Dropped, TrayHost::Tray::None, qtIcon && qtIcon->isVisible()});
    });
    // Takes in whatever the host already knows, since a change before the connections above would
    // have gone unnoticed.
    trayChanged();
}

// The icon is a child of this object, and children are deleted only in QObject's destructor, after
// members such as `shownMenu` are gone. Deleting it here keeps it from outliving the menu it
// points to.
TrayIcon::~TrayIcon()
{
    // Before the menu it may hold.
    delete qtIcon;
}

void TrayIcon::show()
{
    apply({IconEvent::Show});
}

void TrayIcon::hide()
{
    apply({IconEvent::Hide});
}

void TrayIcon::showMessage(NotificationKind kind, const QString &title, const QString &text,
                           int milliseconds)
{
    // The undelivered signal is handled without a message at hand, so the kind of the latest
    // request is kept here for it.
    lastWasVerse = kind == NotificationKind::DaysVerse;
    const Message message{kind, title, text, milliseconds};
    if (host->settled())
        deliver(message);
    else
        waiting = message;
}

void TrayIcon::trayChanged()
{
    // The icon is brought up to date first, because deliver() chooses its route from sight(),
    // which reads the icon and `showing`.
    apply({IconEvent::TrayChanged, host->tray()});
    if (host->settled() && waiting) {
        const Message message = *waiting;
        // Emptied before delivery, so a later change of tray can't send the same message again.
        waiting.reset();
        deliver(message);
    }
}

// Every request and tray change passes through here: iconStep() decides from the event and the
// previous state, and this method carries the decision out.
void TrayIcon::apply(const IconEvent &event)
{
    const IconStep step = iconStep(showing, event);
    showing = step.showing;
    if (step.make)
        createIcon(showing.onStatusNotifier);
    if (event.kind == IconEvent::Dropped && step.ask)
        qCDebug(lcTray) << "item dropped; registering it again";
    // Hiding precedes showing, so a step that has both flags takes the icon down and puts it up
    // again.
    if (step.hide)
        qtIcon->hide();
    if (step.show)
        showIcon();
    if (step.ask)
        host->ask();
}

void TrayIcon::createIcon(bool statusNotifier)
{
    qCDebug(lcTray) << "icon made for"
                    << (statusNotifier ? "a StatusNotifierItem host" : "an XEmbed tray");
    qtIcon = new QSystemTrayIcon(icon, this);
    qtIcon->setContextMenu(menu);
    qtIcon->setToolTip(QCoreApplication::applicationName());
    // A click on the icon shows it is on screen, whatever the desktop said; it comes before the
    // click is passed on, so a balloon it asks for never counts as unseen.
    connect(qtIcon, &QSystemTrayIcon::activated, this, [this] { clickedOn = true; });
    connect(qtIcon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    // On a StatusNotifierItem tray the balloon clicks come from `notifications` instead, connected
    // in the constructor.
    if (!statusNotifier)
        connect(qtIcon, &QSystemTrayIcon::messageClicked, this, &TrayIcon::messageClicked);
}

void TrayIcon::showIcon()
{
    const IconShowAction action = iconShowAction(
        {qtIcon->isVisible(), iconShownBefore, qEnvironmentVariable("QT_QPA_PLATFORMTHEME")});
    if (action == IconShowAction::Nothing)
        return;
    if (action == IconShowAction::ShowWithFreshCopies) {
        auto fresh = std::make_unique<QMenu>();
        // The new menu lists the same QAction objects without owning them, so their connections
        // and states carry over.
        fresh->addActions(menu->actions());
        qtIcon->setContextMenu(fresh.get());
        // This assignment destroys the previous copy, so the icon must already have been given the
        // new menu.
        shownMenu = std::move(fresh);
        qtIcon->setIcon(copyWithKeyOfItsOwn(icon));
    }
    iconShownBefore = true;
    qCDebug(lcTray) << "icon shown";
    qtIcon->show();
}

void TrayIcon::deliver(const Message &message)
{
    if (!balloonBesideIcon(sight())) {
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

// The initialisers follow the order of IconSight's fields. `clickedOn` is never reset, so one
// click counts for the rest of the run.
IconSight TrayIcon::sight() const
{
    return {qtIcon != nullptr,
            showing.onStatusNotifier,
            qtIcon && qtIcon->isVisible(),
            clickedOn,
            host->shows(TrayHost::Tray::Embedding),
            host->shows(TrayHost::Tray::StatusNotifier)};
}
