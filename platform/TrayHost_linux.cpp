// SPDX-License-Identifier: MIT
#include "platform/TrayHost.h"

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
// The bus's answer for a name nobody owns, where the call asked it to start nobody.
const QString nameHasNoOwner = QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
// Qt 5 and Qt 6.4 (Debian 12) make a D-Bus icon where the watcher reports a registered host;
// Qt 6.8 (Debian 13) wherever the watcher's name has an owner, host or not. Qt asks once, when the
// first icon is made, and keeps its answer: an icon made between a panel's watcher and its host
// (waybar, on a loaded machine) stays an XEmbed icon, with nowhere to dock on Wayland.
constexpr bool qtAsksForHost = QT_VERSION < QT_VERSION_CHECK(6, 8, 0);
// How long a watcher that does not answer holds back the first balloon. It is asked on in the
// background, and the icon comes once it answers.
constexpr int watcherPatienceMs = 2000;
// A panel such as Xfce's takes the XEmbed selection and its StatusNotifierItem watcher's name
// moments apart, in either order as the program sees them (the name came up to 50 ms after the
// selection in 3 of 16 late starts of xfce4-panel on a loaded machine), and may register its host
// later still. An XEmbed tray with no host yet gives the host this long to follow, since Qt never
// turns an XEmbed icon into a D-Bus one.
constexpr int hostPatienceMs = 2000;
// Qt 6 puts the item on a new bus connection at each show, so the item that comes back is a new
// one to the watcher. GNOME's AppIndicator extension keeps an item whose connection has gone in the
// top bar for half a second more, beside the new one and in its place, where a click reaches
// nobody; so the watcher is taken to have answered only once it has let go of the items before.
constexpr bool qtMakesNewItemAtShow = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0);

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
    enum class Watcher { Asking, Absent, Silent, Answered };

    explicit TrayDesktop(TrayHost *host);
    ~TrayDesktop() override;

    void ask();
    bool nativeEventFilter(const QByteArray &type, void *message, NativeResult *) override;

    TrayHost *host;
    bool settled = false;
    TrayHost::Tray tray = TrayHost::Tray::None;
    Watcher watcher = Watcher::Absent;
    bool hostRegistered = false;
    bool embeddingTray = false;
    // The XEmbed tray came while the program ran, so its panel may still be starting.
    bool embeddingTrayCame = false;

private slots:
    void hostChanged();
    void itemRegistered(const QString &item);
    void itemUnregistered(const QString &item);

private:
    void watchX11();
    void watchBus();
    void heard(const QDBusPendingReply<QDBusVariant> &reply);
    template<typename Then>
    void whenOurs(const QString &item, Then then);
    void droppedUnlessListed(const QString &item);
    void reconsider();
    TrayHost::Tray decide();

    bool bus = false;
    bool asking = false;
    bool askAgain = false;
    bool hostAwaited = false;
    // The items the watcher has announced and not yet let go of; those of this process among
    // them, and an answer held back until it has let go of those.
    QStringList itemsAnnounced;
    QStringList itemsListed;
    bool answerWhenItemsGone = false;
    QTimer *watcherPatience = nullptr;
    QTimer *hostPatience = nullptr;
    xcb_connection_t *x11 = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t manager = XCB_ATOM_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
};

TrayDesktop::TrayDesktop(TrayHost *host)
    : QObject(host)
    , host(host)
{
    watchX11();
    watchBus();
    reconsider();
}

TrayDesktop::~TrayDesktop()
{
    if (x11 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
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
    embeddingTray = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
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
        && client->data.data32[1] == selection && !embeddingTray) {
        embeddingTray = true;
        embeddingTrayCame = true;
        hostAwaited = false;
        reconsider();
    }
    return false;
}

void TrayDesktop::watchBus()
{
    QDBusConnection connection = QDBusConnection::sessionBus();
    bus = connection.isConnected();
    if (!bus)
        return;
    watcher = Watcher::Asking;
    watcherPatience = new QTimer(this);
    watcherPatience->setSingleShot(true);
    watcherPatience->setInterval(watcherPatienceMs);
    connect(watcherPatience, &QTimer::timeout, this, [this] {
        if (watcher == Watcher::Asking)
            watcher = Watcher::Silent;
        reconsider();
    });
    hostPatience = new QTimer(this);
    hostPatience->setSingleShot(true);
    hostPatience->setInterval(hostPatienceMs);
    connect(hostPatience, &QTimer::timeout, this, [this] {
        hostAwaited = true;
        reconsider();
    });

    auto *owners = new QDBusServiceWatcher(watcherService, connection,
                                           QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) {
                hostRegistered = false;
                itemsAnnounced.clear();
                itemsListed.clear();
                answerWhenItemsGone = false;
                if (owner.isEmpty()) {
                    watcher = Watcher::Absent;
                    reconsider();
                } else {
                    watcher = Watcher::Asking;
                    askAgain = asking;
                    ask();
                }
            });
    for (const char *signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        connection.connect(watcherService, watcherPath, watcherService, QString::fromLatin1(signal),
                           this, SLOT(hostChanged()));
    if (qtMakesNewItemAtShow)
        connection.connect(watcherService, watcherPath, watcherService,
                           QStringLiteral("StatusNotifierItemRegistered"), this,
                           SLOT(itemRegistered(QString)));
    connection.connect(watcherService, watcherPath, watcherService,
                       QStringLiteral("StatusNotifierItemUnregistered"), this,
                       SLOT(itemUnregistered(QString)));
    ask();
}

// The signals carry nothing; the watcher is asked for the state they announce.
void TrayDesktop::hostChanged()
{
    askAgain = asking;
    ask();
}

// The item is the program's where the bus name it names belongs to this process: a watcher names
// an item by its bus name, followed by its path after "/" or "@/".
template<typename Then>
void TrayDesktop::whenOurs(const QString &item, Then then)
{
    QString name = item.section(QLatin1Char('/'), 0, 0);
    if (name.endsWith(QLatin1Char('@')))
        name.chop(1);
    if (name.isEmpty())
        return;
    QDBusMessage owner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    owner << name;
    auto *reply = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(owner), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [reply, then] {
        reply->deleteLater();
        const QDBusPendingReply<uint> pid = *reply;
        if (!pid.isError() && qint64(pid.value()) == QCoreApplication::applicationPid())
            then();
    });
}

// An item the watcher has let go of before the bus said whose it is stays gone.
void TrayDesktop::itemRegistered(const QString &item)
{
    itemsAnnounced.append(item);
    whenOurs(item, [this, item] {
        if (itemsAnnounced.contains(item) && !itemsListed.contains(item))
            itemsListed.append(item);
    });
}

void TrayDesktop::itemUnregistered(const QString &item)
{
    itemsAnnounced.removeAll(item);
    if (itemsListed.removeAll(item) && itemsListed.isEmpty() && answerWhenItemsGone) {
        answerWhenItemsGone = false;
        emit host->answered();
    }
    whenOurs(item, [this, item] { droppedUnlessListed(item); });
}

// An item the program has registered again since may already be back in the list.
void TrayDesktop::droppedUnlessListed(const QString &item)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setAutoStartService(false);
    get << watcherService << QStringLiteral("RegisteredStatusNotifierItems");
    auto *reply = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, reply, item] {
        reply->deleteLater();
        const QDBusPendingReply<QDBusVariant> listed = *reply;
        if (!listed.isError() && !listed.value().variant().toStringList().contains(item))
            emit host->itemDropped();
    });
}

void TrayDesktop::ask()
{
    if (!bus || asking)
        return;
    asking = true;
    if (watcher == Watcher::Asking)
        watcherPatience->start();
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    // Where no watcher runs, the bus must not start one for this question.
    get.setAutoStartService(false);
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto *reply = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, reply] {
        reply->deleteLater();
        asking = false;
        heard(*reply);
        if (askAgain) {
            askAgain = false;
            ask();
        }
    });
}

void TrayDesktop::heard(const QDBusPendingReply<QDBusVariant> &reply)
{
    if (!reply.isError()) {
        watcher = Watcher::Answered;
        hostRegistered = reply.value().variant().toBool();
    } else if (reply.error().type() == QDBusError::ServiceUnknown
               || reply.error().name() == nameHasNoOwner) {
        watcher = Watcher::Absent;
        hostRegistered = false;
    } else if (reply.error().type() == QDBusError::NoReply
               || reply.error().type() == QDBusError::Timeout) {
        // A stopped panel: asked on, one call at a time, until it answers or leaves the bus.
        watcher = Watcher::Silent;
        askAgain = true;
    } else {
        // It answered, if only with an error.
        watcher = Watcher::Answered;
        hostRegistered = false;
    }
    if (watcher != Watcher::Silent)
        watcherPatience->stop();
    reconsider();
    if (watcher != Watcher::Answered)
        return;
    if (itemsListed.isEmpty())
        emit host->answered();
    else
        answerWhenItemsGone = true;
}

void TrayDesktop::reconsider()
{
    const TrayHost::Tray before = tray;
    const bool wasSettled = settled;
    tray = decide();
    if (tray != before || settled != wasSettled)
        emit host->changed();
}

TrayHost::Tray TrayDesktop::decide()
{
    if (!bus) {
        settled = true;
        return TrayHost::Tray::Embedding;
    }
    if (watcher == Watcher::Asking)
        return TrayHost::Tray::None;
    if (watcher == Watcher::Answered && (hostRegistered || !qtAsksForHost)) {
        settled = true;
        return TrayHost::Tray::StatusNotifier;
    }
    // A tray that was there before the program, with no watcher, is taken for XEmbed alone: a
    // wait there would hold back the first balloon of every start on such a desktop.
    const bool hostMayFollow =
        watcher == Watcher::Answered || (watcher == Watcher::Absent && embeddingTrayCame);
    if (embeddingTray && hostMayFollow && !hostAwaited) {
        if (!hostPatience->isActive())
            hostPatience->start();
        return TrayHost::Tray::None;
    }
    settled = true;
    if (watcher == Watcher::Silent || !embeddingTray)
        return TrayHost::Tray::None;
    return TrayHost::Tray::Embedding;
}

TrayHost::TrayHost(QObject *parent)
    : QObject(parent)
    , desktop(new TrayDesktop(this))
{}

TrayHost::~TrayHost() = default;

bool TrayHost::settled() const
{
    return desktop->settled;
}

TrayHost::Tray TrayHost::tray() const
{
    return desktop->tray;
}

bool TrayHost::shows(Tray kind) const
{
    switch (kind) {
    case Tray::Embedding: return desktop->embeddingTray;
    case Tray::StatusNotifier:
        return desktop->watcher == TrayDesktop::Watcher::Answered && desktop->hostRegistered;
    case Tray::None: break;
    }
    return false;
}

void TrayHost::ask()
{
    desktop->ask();
}

#include "TrayHost_linux.moc"
