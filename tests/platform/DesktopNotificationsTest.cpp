// SPDX-License-Identifier: MIT
// The notification client's side of the protocol, against a server of the test's own on a private
// session bus: the ids the server gives, the actions, CloseNotification, answers that come late,
// errors, signals from a client that does not own the service's name, and a server that gives
// every notification the same id. The real servers are the proof of what a desktop shows, in the
// end-to-end suite.
#include "platform/DesktopNotifications.h"
#include "platform/NotificationServer.h"
#include "support/LaunchedProgram.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The bound of every wait for the program or the bus.
constexpr int waitMs = 5000;

// A notification server that answers each call as the case sets it and keeps what it was asked.
class Peer : public QDBusVirtualObject
{
public:
    // How the peer answers a call.
    enum class Answer {
        Reply,
        // Keeps the call unanswered until answerHeld().
        Hold,
        Failure,
        // Plasma's refusal of a repeat.
        Repeat,
        // A reply of another type than the protocol's.
        WrongType,
    };

    explicit Peer(const QDBusConnection &bus)
        : bus(bus)
    {}

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        const QString member = message.member();
        if (member == QLatin1String("GetCapabilities")) {
            ++capabilityCalls;
            answer(message, capabilitiesAnswer,
                   QVariant::fromValue(QStringList{"actions", "body", "body-markup"}));
        } else if (member == QLatin1String("Notify")) {
            notifies << message.arguments();
            order << QStringLiteral("Notify");
            const uint id = sameId ? sameId : ++lastId;
            answer(message, notifyAnswer, QVariant::fromValue(id));
        } else if (member == QLatin1String("CloseNotification")) {
            const uint id = message.arguments().value(0).toUInt();
            closes << id;
            order << QStringLiteral("Close %1").arg(id);
            bus.send(message.createReply());
        } else {
            return false;
        }
        return true;
    }

    // Answers the calls kept unanswered, as the protocol asks, after the program gave up on them.
    void answerHeld()
    {
        for (const auto &[call, value] : held)
            bus.send(call.createReply(value));
        held.clear();
    }

    // Emits one of the service's signals to every client, as a server does.
    void emitSignal(const QString &name, const QVariantList &arguments) const
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(NotificationBus::path, NotificationBus::interfaceName, name);
        signal.setArguments(arguments);
        bus.send(signal);
    }

    Answer capabilitiesAnswer = Answer::Reply;
    Answer notifyAnswer = Answer::Reply;
    // The id every Notify gets, where not 0; else each gets the next one from 1.
    uint sameId = 0;

    int capabilityCalls = 0;
    QList<QVariantList> notifies;
    QList<uint> closes;
    // "Notify" and "Close ID", in the order the calls came.
    QStringList order;

private:
    void answer(const QDBusMessage &call, Answer how, const QVariant &value)
    {
        switch (how) {
        case Answer::Reply: bus.send(call.createReply(value)); break;
        case Answer::Hold:
            call.setDelayedReply(true);
            held.push_back({call, value});
            break;
        case Answer::Failure:
            bus.send(call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                           QStringLiteral("refused")));
            break;
        case Answer::Repeat:
            // Only the first of a row of repeats is refused: Plasma takes the same one again
            // once its second is over.
            notifyAnswer = Answer::Reply;
            bus.send(call.createErrorReply(
                QStringLiteral("org.freedesktop.Notifications.Error.ExcessNotificationGeneration"),
                QStringLiteral("repeat")));
            break;
        case Answer::WrongType: bus.send(call.createReply(QStringLiteral("seven"))); break;
        }
    }

    QDBusConnection bus;
    uint lastId = 0;
    std::vector<std::pair<QDBusMessage, QVariant>> held;
};

} // namespace

Q_DECLARE_METATYPE(Peer::Answer)

class DesktopNotificationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void idsAndActions();
    void answers_data();
    void answers();
    void lateAnswer_data();
    void lateAnswer();
    void foreignSender_data();
    void foreignSender();
    void oneIdForEverything_data();
    void oneIdForEverything();

private:
    // A connection of the test's own to the private bus, under a name of its own.
    QDBusConnection busConnection(const QString &name) const;
    // The program's client, given `patience` to wait for an answer.
    void startClient(std::chrono::milliseconds patience = DesktopNotifications::serverPatience);
    // Waits until what `from` has sent so far has reached the program: the bus passes each
    // connection's messages on in order, and answers the program's own call to it after them.
    void settle(QDBusConnection from) const;
    void show(NotificationKind kind = NotificationKind::DaysVerse);

    QTemporaryDir folder;
    LaunchedProgram daemon;
    QString address;
    std::unique_ptr<Peer> peer;
    std::unique_ptr<QDBusConnection> peerBus;
    std::unique_ptr<DesktopNotifications> client;
    std::unique_ptr<QSignalSpy> clicked;
    std::unique_ptr<QSignalSpy> delivered;
    std::unique_ptr<QSignalSpy> undelivered;
};

void DesktopNotificationsTest::initTestCase()
{
    QVERIFY(folder.isValid());
    // A bus that can start nothing: a name no one owns stays unowned, rather than a server of the
    // system's being started behind the test's back.
    const QString config = folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                              "Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                              "<auth>EXTERNAL</auth><policy context=\"default\">"
                              "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                              "<allow own=\"*\"/></policy>"
                              "</busconfig>\n")
                   .arg(folder.path())
                   .toUtf8());
    file.close();
    const QString output = folder.filePath(QStringLiteral("bus.out"));
    QVERIFY(daemon.start({QStringLiteral("dbus-daemon"), QStringLiteral("--config-file=") + config,
                          QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                          QStringLiteral("--print-address=1")},
                         QProcessEnvironment::systemEnvironment().toStringList(), folder.path(),
                         QString(), output));
    QVERIFY2(daemon.waitForOutput("unix:", waitMs), qPrintable(daemon.outputTail()));
    QFile printed(output);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    while (address.isEmpty() && !printed.atEnd()) {
        const QString line = QString::fromUtf8(printed.readLine()).trimmed();
        if (line.startsWith(QLatin1String("unix:")))
            address = line;
    }
    QVERIFY(!address.isEmpty());
    // The program's own connection is the session bus, which Qt opens at its first use.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void DesktopNotificationsTest::init()
{
    peerBus = std::make_unique<QDBusConnection>(busConnection(QStringLiteral("peer")));
    peer = std::make_unique<Peer>(*peerBus);
    QVERIFY(peerBus->registerVirtualObject(NotificationBus::path, peer.get()));
    QVERIFY(peerBus->registerService(NotificationBus::service));
}

void DesktopNotificationsTest::cleanup()
{
    client.reset();
    clicked.reset();
    delivered.reset();
    undelivered.reset();
    peerBus->unregisterObject(NotificationBus::path);
    peerBus->unregisterService(NotificationBus::service);
    peer.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("peer"));
    peerBus.reset();
}

void DesktopNotificationsTest::cleanupTestCase()
{
    daemon.sendSignal(SIGTERM);
    QVERIFY(daemon.waitForEnd(waitMs));
}

QDBusConnection DesktopNotificationsTest::busConnection(const QString &name) const
{
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected())
        qFatal("no connection to the private bus: %s", qPrintable(bus.lastError().message()));
    return bus;
}

void DesktopNotificationsTest::startClient(std::chrono::milliseconds patience)
{
    client = std::make_unique<DesktopNotifications>(nullptr, patience);
    clicked = std::make_unique<QSignalSpy>(client.get(), &DesktopNotifications::clicked);
    delivered = std::make_unique<QSignalSpy>(client.get(), &DesktopNotifications::delivered);
    undelivered = std::make_unique<QSignalSpy>(client.get(), &DesktopNotifications::undelivered);
}

void DesktopNotificationsTest::settle(QDBusConnection from) const
{
    // A call of `from`'s own comes back only once the bus has passed on all it sent before.
    const QDBusMessage getId = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    QCOMPARE(from.call(getId).type(), QDBusMessage::ReplyMessage);
    QDBusPendingCallWatcher answered(QDBusConnection::sessionBus().asyncCall(getId));
    QSignalSpy finished(&answered, &QDBusPendingCallWatcher::finished);
    QVERIFY(finished.wait(waitMs));
}

void DesktopNotificationsTest::show(NotificationKind kind)
{
    const bool verse = kind == NotificationKind::DaysVerse;
    client->show(kind, verse ? QStringLiteral("Today Bible verse") : QStringLiteral("Notice"),
                 verse ? QStringLiteral("Jesus wept & <b>") : QStringLiteral("In the tray"), 20000);
}

// The client sends what the protocol asks, closes the one before ahead of the next, and takes
// only the default action of the notification the server's id names.
void DesktopNotificationsTest::idsAndActions()
{
    startClient();
    show();
    QTRY_COMPARE_WITH_TIMEOUT(delivered->count(), 1, waitMs);
    QCOMPARE(peer->notifies.size(), 1);
    const QVariantList first = peer->notifies.constFirst();
    QCOMPARE(first.value(1).toUInt(), 0u); // a new one, never a replace
    QCOMPARE(first.value(3).toString(), QStringLiteral("Today Bible verse"));
    QCOMPARE(first.value(4).toString(), QStringLiteral("Jesus wept &amp; &lt;b&gt;"));
    QCOMPARE(first.value(5).toStringList(), (QStringList{"default", "Read"}));
    QCOMPARE(first.value(7).toInt(), 20000);

    show();
    QTRY_COMPARE_WITH_TIMEOUT(delivered->count(), 2, waitMs);
    QCOMPARE(peer->order, (QStringList{"Notify", "Close 1", "Notify"}));

    // The one it followed, another action, another program's notification: none opens anything.
    peer->emitSignal(QStringLiteral("ActionInvoked"), {1u, QStringLiteral("default")});
    peer->emitSignal(QStringLiteral("ActionInvoked"), {2u, QStringLiteral("other")});
    peer->emitSignal(QStringLiteral("ActionInvoked"), {9u, QStringLiteral("default")});
    peer->emitSignal(QStringLiteral("ActionInvoked"), {2u, QStringLiteral("default")});
    QTRY_COMPARE_WITH_TIMEOUT(peer->closes.size(), 2, waitMs);
    QCOMPARE(peer->closes, (QList<uint>{1, 2}));
    QCOMPARE(clicked->count(), 1);

    // The server closed the next one itself: a click on it comes too late.
    show();
    QTRY_COMPARE_WITH_TIMEOUT(delivered->count(), 3, waitMs);
    peer->emitSignal(QStringLiteral("NotificationClosed"), {3u, 1u});
    peer->emitSignal(QStringLiteral("ActionInvoked"), {3u, QStringLiteral("default")});
    settle(*peerBus);
    QCOMPARE(clicked->count(), 1);
    QCOMPARE(peer->closes, (QList<uint>{1, 2}));
}

// What each answer of the server's means: a refusal or a reply that is no id leaves the
// notification undelivered, a refused repeat is sent once more, and a server that says nothing
// of its capabilities still gets the notification, as plain text.
void DesktopNotificationsTest::answers_data()
{
    QTest::addColumn<Peer::Answer>("capabilities");
    QTest::addColumn<Peer::Answer>("notify");
    QTest::addColumn<int>("notifies");
    QTest::addColumn<bool>("isDelivered");
    QTest::addColumn<QString>("body");

    const QString escaped = QStringLiteral("Jesus wept &amp; &lt;b&gt;");
    QTest::newRow("taken") << Peer::Answer::Reply << Peer::Answer::Reply << 1 << true << escaped;
    QTest::newRow("refused") << Peer::Answer::Reply << Peer::Answer::Failure << 1 << false
                             << escaped;
    QTest::newRow("an id of another type")
        << Peer::Answer::Reply << Peer::Answer::WrongType << 1 << false << escaped;
    QTest::newRow("a repeat refused as Plasma does, then taken")
        << Peer::Answer::Reply << Peer::Answer::Repeat << 2 << true << escaped;
    QTest::newRow("capabilities refused") << Peer::Answer::Failure << Peer::Answer::Reply << 1
                                          << true << QStringLiteral("Jesus wept & <b>");
    QTest::newRow("capabilities of another type")
        << Peer::Answer::WrongType << Peer::Answer::Reply << 1 << true
        << QStringLiteral("Jesus wept & <b>");
}

void DesktopNotificationsTest::answers()
{
    QFETCH(Peer::Answer, capabilities);
    QFETCH(Peer::Answer, notify);
    QFETCH(int, notifies);
    QFETCH(bool, isDelivered);
    QFETCH(QString, body);
    peer->capabilitiesAnswer = capabilities;
    peer->notifyAnswer = notify;
    startClient();
    show();
    QTRY_COMPARE_WITH_TIMEOUT(delivered->count() + undelivered->count(), 1, waitMs);
    QCOMPARE(delivered->count(), isDelivered ? 1 : 0);
    QCOMPARE(peer->notifies.size(), notifies);
    QCOMPARE(peer->notifies.constLast().value(4).toString(), body);
}

// A server that answers after the bound has lost the notification: it counts as undelivered, the
// late answer changes nothing, and the next show asks again.
void DesktopNotificationsTest::lateAnswer_data()
{
    QTest::addColumn<bool>("capabilitiesLate");
    QTest::newRow("capabilities") << true;
    QTest::newRow("notify") << false;
}

void DesktopNotificationsTest::lateAnswer()
{
    QFETCH(bool, capabilitiesLate);
    (capabilitiesLate ? peer->capabilitiesAnswer : peer->notifyAnswer) = Peer::Answer::Hold;
    // A short bound, and calls answered at once but for the one held: 0.5 s is ample for those.
    startClient(500ms);
    show();
    QVERIFY(undelivered->wait(waitMs));
    peer->capabilitiesAnswer = Peer::Answer::Reply;
    peer->notifyAnswer = Peer::Answer::Reply;
    peer->answerHeld();
    show();
    QTRY_COMPARE_WITH_TIMEOUT(delivered->count(), 1, waitMs);
    QCOMPARE(undelivered->count(), 1);
    QCOMPARE(peer->capabilityCalls, capabilitiesLate ? 2 : 1);
    QCOMPARE(peer->notifies.size(), capabilitiesLate ? 1 : 2);
}

// Another client on the bus sends the service's signals with the program's own id, to every
// client or to the program alone: only the name's owner is heard.
void DesktopNotificationsTest::foreignSender_data()
{
    QTest::addColumn<bool>("toProgram");
    QTest::newRow("to every client") << false;
    QTest::newRow("to the program") << true;
}

void DesktopNotificationsTest::foreignSender()
{
    QFETCH(bool, toProgram);
    startClient();
    show();
    show(NotificationKind::CloseNotice);
    QTRY_COMPARE_WITH_TIMEOUT(delivered->count(), 2, waitMs);

    QDBusConnection other = busConnection(QStringLiteral("other"));
    const auto forge = [&](const QString &name, const QVariantList &arguments) {
        QDBusMessage signal = toProgram
            ? QDBusMessage::createTargetedSignal(QDBusConnection::sessionBus().baseService(),
                                                 NotificationBus::path,
                                                 NotificationBus::interfaceName, name)
            : QDBusMessage::createSignal(NotificationBus::path, NotificationBus::interfaceName,
                                         name);
        signal.setArguments(arguments);
        QVERIFY(other.send(signal));
    };
    forge(QStringLiteral("NotificationClosed"), {2u, 2u});
    forge(QStringLiteral("ActionInvoked"), {1u, QStringLiteral("default")});
    settle(other);
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    QCOMPARE(clicked->count(), 0);
    QCOMPARE(peer->closes, QList<uint>{});

    // The owner's own click on the notice still counts: the forged close did not end it.
    peer->emitSignal(QStringLiteral("ActionInvoked"), {2u, QStringLiteral("default")});
    QVERIFY(clicked->wait(waitMs));
    QTRY_COMPARE_WITH_TIMEOUT(peer->closes, QList<uint>{2}, waitMs);
}

// A server that gives every notification the same id: once the close notice has gone out beside
// the verse, one click, however often the server reports it, opens one window.
void DesktopNotificationsTest::oneIdForEverything_data()
{
    QTest::addColumn<int>("reports");
    QTest::newRow("reported once") << 1;
    QTest::newRow("reported twice") << 2;
    QTest::newRow("reported 100 times") << 100;
}

void DesktopNotificationsTest::oneIdForEverything()
{
    QFETCH(int, reports);
    peer->sameId = 7;
    startClient();
    show();
    show(NotificationKind::CloseNotice);
    QTRY_COMPARE_WITH_TIMEOUT(delivered->count(), 2, waitMs);
    for (int i = 0; i < reports; ++i)
        peer->emitSignal(QStringLiteral("ActionInvoked"), {7u, QStringLiteral("default")});
    settle(*peerBus);
    QCOMPARE(clicked->count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(peer->closes, QList<uint>{7}, waitMs);
}

QTEST_GUILESS_MAIN(DesktopNotificationsTest)
#include "DesktopNotificationsTest.moc"
