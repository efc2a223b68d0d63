// SPDX-License-Identifier: MIT
#include "platform/NotificationServer.h"

#include "platform/LogCategories.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QPointer>

namespace {

// Long enough for a server that the bus starts on the first call; a stopped one is given up then.
constexpr int serverPatienceMs = 4000;

} // namespace

QDBusMessage NotificationBus::method(const QString &name)
{
    return QDBusMessage::createMethodCall(service, path, interfaceName, name);
}

NotificationServer::NotificationServer(QObject *parent)
    : QObject(parent)
{
    auto *owners = new QDBusServiceWatcher(NotificationBus::service, QDBusConnection::sessionBus(),
                                           QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        qCDebug(lcNotifications) << "notification server's owner changed";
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
    const QPointer<QObject> guard = context;
    waiting.push_back([guard, then](const std::optional<QStringList> &known) {
        if (guard)
            then(known);
    });
    askCapabilities();
}

QDBusPendingCall NotificationServer::call(const QDBusMessage &message) const
{
    return QDBusConnection::sessionBus().asyncCall(message, serverPatienceMs);
}

void NotificationServer::askCapabilities()
{
    if (asking)
        return;
    asking = true;
    qCDebug(lcNotifications) << "asking the server GetCapabilities";
    auto *reply = new QDBusPendingCallWatcher(
        call(NotificationBus::method(QStringLiteral("GetCapabilities"))), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, reply] {
        reply->deleteLater();
        asking = false;
        const QDBusPendingReply<QStringList> answer = *reply;
        qCDebug(lcNotifications).noquote()
            << "server answered GetCapabilities:"
            << (answer.isValid() ? answer.value().join(u' ') : answer.error().name());
        // Only an answer is kept: a server that was slow or absent is asked again next time. One
        // that could not be reached or says nothing of its capabilities may still take a Notify;
        // one that did not answer in time is not sent more.
        std::optional<QStringList> known;
        if (answer.isValid()) {
            known = answer.value();
            capabilities = known;
        } else if (answer.error().type() != QDBusError::NoReply
                   && answer.error().type() != QDBusError::Timeout) {
            known = QStringList();
        }
        const auto callers = std::move(waiting);
        waiting.clear();
        for (const auto &then : callers)
            then(known);
    });
}
