// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QDBusMessage;
class QDBusPendingCall;

// Where the desktop's notification service lives on the session bus.
namespace NotificationBus {
inline const QString service = QStringLiteral("org.freedesktop.Notifications");
inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
inline const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
QDBusMessage method(const QString &name);
} // namespace NotificationBus

// The desktop's notification server as far as the program knows it: which process owns the name,
// and what that owner said it can do, asked once per owner. Nothing waits on it: every call is
// asynchronous and given a few seconds, so a server that never answers cannot hide the verse.
class NotificationServer : public QObject
{
    Q_OBJECT

public:
    explicit NotificationServer(QObject *parent = nullptr);

    // Runs `then` with the server's capabilities once its owner has told them (at once where it
    // has), with none where the call failed, or with nothing where the server did not answer in
    // time. Nothing runs once `context` is gone.
    void whenKnown(QObject *context, std::function<void(const std::optional<QStringList> &)> then);
    // Sends a call that is given up, as an error reply, when the server does not answer in time.
    QDBusPendingCall call(const QDBusMessage &message) const;

signals:
    // Another process owns the name now, or none does: ids the old one gave mean nothing any more.
    void ownerChanged();

private:
    void askCapabilities();

    std::optional<QStringList> capabilities;
    bool asking = false;
    std::vector<std::function<void(const std::optional<QStringList> &)>> waiting;
};
