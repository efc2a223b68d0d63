// SPDX-License-Identifier: MIT
#include "platform/NotificationServer.h"

#include "platform/LogCategories.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QPointer>

namespace {

// Plasma's answer to a notification sent within a second of the same one: it drops it.
const QString excessError =
    QStringLiteral("org.freedesktop.Notifications.Error.ExcessNotificationGeneration");

} // namespace

QDBusMessage NotificationBus::method(const QString &name)
{
    return QDBusMessage::createMethodCall(service, path, interfaceName, name);
}

ServerAnswer answerOf(const QDBusMessage &reply, const QString &signature)
{
    // A reply of another form, say "s" where "as" was asked for, counts as Failed, so code that
    // sees Replied can read the arguments without checking their types.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.signature() == signature ? ServerAnswer::Replied : ServerAnswer::Failed;
    const QDBusError error(reply);
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout)
        return ServerAnswer::Late;
    if (error.name() == excessError)
        return ServerAnswer::Repeat;
    return ServerAnswer::Failed;
}

NotificationServer::NotificationServer(std::chrono::milliseconds patience, QObject *parent)
    : QObject(parent)
    , patience(patience)
{
    auto *owners = new QDBusServiceWatcher(NotificationBus::service, QDBusConnection::sessionBus(),
                                           QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        qCDebug(lcNotifications) << "notification server's owner changed";
        // Cleared before the signal, so that a slot calling whenKnown does not find the old
        // owner's list still stored.
        capabilities.reset();
        emit ownerChanged();
    });
}

void NotificationServer::whenKnown(QObject *context,
                                   std::function<void(const std::optional<QStringList> &)> then)
{
    if (capabilities) {
        then(capabilities);
        return;
    }
    // The request runs with this object as its context and can outlive the caller's, so each
    // stored callback checks its own context through the QPointer, which turns null when that
    // object is destroyed.
    const QPointer<QObject> guard = context;
    waiting.push_back([guard, then](const std::optional<QStringList> &known) {
        if (guard)
            then(known);
    });
    askCapabilities();
}

void NotificationServer::call(const QDBusMessage &message, QObject *context,
                              std::function<void(const QDBusMessage &)> then) const
{
    const int timeout = int(patience.count());
    // The watcher is a child of `context`, which is also the receiver of the connection: when it
    // is destroyed both go, and `then` is dropped with them.
    auto *answer = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(message, timeout), context);
    connect(answer, &QDBusPendingCallWatcher::finished, context, [answer, then] {
        // Deleted later, not at once, since the watcher is still emitting the signal and its reply
        // is read next.
        answer->deleteLater();
        then(answer->reply());
    });
}

void NotificationServer::askCapabilities()
{
    // Two callers before the first answer share one request: the second only adds its callback to
    // `waiting`.
    if (asking)
        return;
    asking = true;
    qCDebug(lcNotifications) << "asking the server GetCapabilities";
    call(NotificationBus::method(QStringLiteral("GetCapabilities")), this,
         [this](const QDBusMessage &reply) { capabilitiesAnswered(reply); });
}

void NotificationServer::capabilitiesAnswered(const QDBusMessage &reply)
{
    // Cleared before the callbacks run: after a late answer one of them may call whenKnown again,
    // and with the flag still set no new request would go out for it.
    asking = false;
    // Only an answer is kept: a server that was slow or absent is asked again next time. One
    // that could not be reached or says nothing of its capabilities may still take a Notify;
    // one that did not answer in time is not sent more.
    std::optional<QStringList> known;
    const ServerAnswer answer = answerOf(reply, QStringLiteral("as"));
    qCDebug(lcNotifications).noquote()
        << "server answered GetCapabilities:"
        << (answer == ServerAnswer::Replied
                ? reply.arguments().constFirst().toStringList().join(u' ')
                : reply.errorName());
    switch (answer) {
    case ServerAnswer::Replied:
        known = reply.arguments().constFirst().toStringList();
        capabilities = known;
        break;
    case ServerAnswer::Late: break;
    case ServerAnswer::Repeat:
    case ServerAnswer::Failed: known = QStringList(); break;
    }
    // Moved out first, since a callback may call whenKnown and add to `waiting`, which could
    // invalidate the loop's iterators.
    const auto callers = std::move(waiting);
    waiting.clear();
    for (const auto &then : callers)
        then(known);
}
