// SPDX-License-Identifier: MIT
#include "platform/TrayHost.h"

#include "platform/LogCategories.h"
#include "platform/TrayHostRules.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QX11Info>
#endif

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

// A property of the watcher's, asked for without starting one where none runs.
QDBusPendingCall askWatcherFor(const QString &property)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setAutoStartService(false);
    get << watcherService << property;
    return QDBusConnection::sessionBus().asyncCall(get);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using NativeResult = qintptr;
#else
using NativeResult = long;
#endif

// Qt's own connection: its events reach the program's filter without a second connection.
xcb_connection_t *qtConnection()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
#else
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
#endif
}

xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

class TrayDesktop : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit TrayDesktop(TrayHost *host);
    ~TrayDesktop() override;

    void apply(const TrayEvent &event);
    bool nativeEventFilter(const QByteArray &type, void *message, NativeResult *) override;

    TrayHost *host;
    TraySight sight;

private slots:
    void hostChanged();
    void itemRegistered(const QString &item);
    void itemUnregistered(const QString &item);

private:
    void watchX11();
    void watchBus();
    void ask();
    template<typename Then>
    void whenOurs(const QString &item, Then then);
    void askForList(const QString &item);
    void ourItemsChanged();
    QTimer *patience(TrayEvent::Kind over);

    QTimer *watcherPatience = nullptr;
    QTimer *hostPatience = nullptr;
    // The items the watcher has announced and not yet let go of, and this process's among them.
    QStringList itemsAnnounced;
    QStringList itemsListed;
    xcb_connection_t *x11 = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t manager = XCB_ATOM_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
};

TrayDesktop::TrayDesktop(TrayHost *host)
    : QObject(host)
    , host(host)
{
    sight.qtVersion = QT_VERSION;
    watchX11();
    watchBus();
    apply({TrayEvent::Start});
}

TrayDesktop::~TrayDesktop()
{
    if (x11 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TrayDesktop::apply(const TrayEvent &event)
{
    const TrayStep step = trayStep(sight, event);
    sight = step.sight;
    if (step.stopWatcherPatience)
        watcherPatience->stop();
    if (step.watcherPatienceMs)
        watcherPatience->start(step.watcherPatienceMs);
    if (step.hostPatienceMs)
        hostPatience->start(step.hostPatienceMs);
    if (step.ask)
        ask();
    if (step.changed) {
        qCDebug(lcTray) << "tray found:"
                        << (sight.tray == TrayHost::Tray::StatusNotifier  ? "StatusNotifierItem"
                                : sight.tray == TrayHost::Tray::Embedding ? "XEmbed"
                                                                          : "none")
                        << (sight.settled ? "(settled)" : "(waiting)");
        emit host->changed();
    }
    if (step.answered)
        emit host->answered();
}

// A tray that comes takes the selection and tells every client by a MANAGER message to the root
// window, which Qt's connection already listens to for its own icons.
void TrayDesktop::watchX11()
{
    x11 = qtConnection();
    if (!x11)
        return;
    char *displayHost = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &displayHost, &display, &screen))
        std::free(displayHost);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x11));
    for (int skipped = 0; skipped < screen && screens.rem > 1; ++skipped)
        xcb_screen_next(&screens);
    root = screens.data->root;
    manager = internAtom(x11, "MANAGER");
    selection = internAtom(x11, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(x11, xcb_get_selection_owner(x11, selection), nullptr);
    sight.embeddingTray = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    qCDebug(lcTray) << "XEmbed tray at start:" << sight.embeddingTray;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool TrayDesktop::nativeEventFilter(const QByteArray &type, void *message, NativeResult *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *client = static_cast<const xcb_client_message_event_t *>(message);
    if (client->window == root && client->type == manager && client->format == 32
        && client->data.data32[1] == selection) {
        qCDebug(lcTray) << "XEmbed tray came";
        apply({TrayEvent::EmbeddingTrayCame});
    }
    return false;
}

QTimer *TrayDesktop::patience(TrayEvent::Kind over)
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, over] {
        qCDebug(lcTray) << (over == TrayEvent::WatcherPatienceOver
                                ? "the watcher's patience ran out"
                                : "no StatusNotifierItem host followed the XEmbed tray in time");
        apply({over});
    });
    return timer;
}

void TrayDesktop::watchBus()
{
    QDBusConnection connection = QDBusConnection::sessionBus();
    sight.bus = connection.isConnected();
    qCDebug(lcTray) << "session bus:" << sight.bus;
    if (!sight.bus)
        return;
    watcherPatience = patience(TrayEvent::WatcherPatienceOver);
    hostPatience = patience(TrayEvent::HostPatienceOver);
    auto *owners = new QDBusServiceWatcher(watcherService, connection,
                                           QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) {
                qCDebug(lcTray) << "watcher"
                                << (owner.isEmpty() ? "left the bus" : "came on the bus");
                itemsAnnounced.clear();
                itemsListed.clear();
                apply({owner.isEmpty() ? TrayEvent::WatcherLeft : TrayEvent::WatcherOwned});
            });
    for (const QString &signal : hostSignals())
        connection.connect(watcherService, watcherPath, watcherService, signal, this,
                           SLOT(hostChanged()));
    if (qtMakesNewItemAtShow(sight.qtVersion))
        connection.connect(watcherService, watcherPath, watcherService,
                           QStringLiteral("StatusNotifierItemRegistered"), this,
                           SLOT(itemRegistered(QString)));
    connection.connect(watcherService, watcherPath, watcherService,
                       QStringLiteral("StatusNotifierItemUnregistered"), this,
                       SLOT(itemUnregistered(QString)));
}

void TrayDesktop::hostChanged()
{
    apply({TrayEvent::HostChanged});
}

// THEN runs where the item's bus name belongs to this process.
template<typename Then>
void TrayDesktop::whenOurs(const QString &item, Then then)
{
    const QString name = itemBusName(item);
    if (name.isEmpty())
        return;
    QDBusMessage process = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    process << name;
    auto *reply =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(process), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [reply, then] {
        reply->deleteLater();
        const QDBusPendingReply<uint> pid = *reply;
        ItemOwner owner{!pid.isError(), 0, QCoreApplication::applicationPid()};
        if (owner.known)
            owner.pid = pid.value();
        if (itemIsOurs(owner))
            then();
    });
}

// An item the watcher has let go of before the bus said whose it is stays gone.
void TrayDesktop::itemRegistered(const QString &item)
{
    itemsAnnounced.append(item);
    whenOurs(item, [this, item] {
        if (itemsAnnounced.contains(item) && !itemsListed.contains(item)) {
            itemsListed.append(item);
            ourItemsChanged();
        }
    });
}

void TrayDesktop::itemUnregistered(const QString &item)
{
    itemsAnnounced.removeAll(item);
    if (itemsListed.removeAll(item))
        ourItemsChanged();
    whenOurs(item, [this, item] { askForList(item); });
}

void TrayDesktop::ourItemsChanged()
{
    apply({TrayEvent::OurItemsChanged, QString(), false, !itemsListed.isEmpty()});
}

// An item the program has registered again since may already be back in the list.
void TrayDesktop::askForList(const QString &item)
{
    auto *reply = new QDBusPendingCallWatcher(
        askWatcherFor(QStringLiteral("RegisteredStatusNotifierItems")), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, reply, item] {
        reply->deleteLater();
        const QDBusPendingReply<QDBusVariant> listed = *reply;
        ItemListing listing{item, !listed.isError(), {}};
        if (listing.known)
            listing.listed = listed.value().variant().toStringList();
        if (itemDropped(listing)) {
            qCDebug(lcTray) << "watcher dropped the program's item";
            emit host->itemDropped();
        }
    });
}

void TrayDesktop::ask()
{
    qCDebug(lcTray) << "asking the watcher IsStatusNotifierHostRegistered";
    auto *reply = new QDBusPendingCallWatcher(
        askWatcherFor(QStringLiteral("IsStatusNotifierHostRegistered")), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, reply] {
        reply->deleteLater();
        const QDBusPendingReply<QDBusVariant> answer = *reply;
        qCDebug(lcTray).noquote() << "watcher answered"
                                  << (answer.isError() ? answer.error().name()
                                                       : answer.value().variant().toString());
        apply({TrayEvent::Reply, answer.isError() ? answer.error().name() : QString(),
               !answer.isError() && answer.value().variant().toBool()});
    });
}

TrayHost::TrayHost(QObject *parent)
    : QObject(parent)
    , desktop(new TrayDesktop(this))
{}

TrayHost::~TrayHost() = default;

bool TrayHost::settled() const
{
    return desktop->sight.settled;
}

TrayHost::Tray TrayHost::tray() const
{
    return desktop->sight.tray;
}

bool TrayHost::shows(Tray kind) const
{
    return trayShows(desktop->sight, kind);
}

void TrayHost::ask()
{
    desktop->apply({TrayEvent::AskForShow});
}

#include "TrayHost_linux.moc"
