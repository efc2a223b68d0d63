// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QDBusMessage;

// Where the desktop's notification service lives on the session bus.
namespace NotificationBus {
inline const QString service = QStringLiteral("org.freedesktop.Notifications");
inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
inline const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
QDBusMessage method(const QString &name);
} // namespace NotificationBus

// What the server's answer to a call means, whichever call it answers.
enum class ServerAnswer {
    // A reply of the form the call asked for.
    Replied,
    // None in time: the server is stopped or hung, or the bus gave up on it.
    Late,
    // Plasma's refusal of a notification sent within a second of the same one.
    Repeat,
    // Any other error, or a reply of another form.
    Failed,
};
// `reply` is the answer (or the bus's error in its place) to a call whose reply has the D-Bus
// `signature`.
ServerAnswer answerOf(const QDBusMessage &reply, const QString &signature);

// The desktop's notification server as far as the program knows it: which process owns the name,
// and what that owner said it can do, asked once per owner. Nothing waits on it: every call is
// asynchronous and given `patience`, so a server that never answers cannot hide the verse.
class NotificationServer : public QObject
{
    Q_OBJECT

public:
    NotificationServer(std::chrono::milliseconds patience, QObject *parent = nullptr);

    // Runs `then` with the server's capabilities once its owner has told them (at once where it
    // has), with none where the call failed, or with nothing where the server did not answer in
    // time. Nothing runs once `context` is gone.
    void whenKnown(QObject *context, std::function<void(const std::optional<QStringList> &)> then);
    // Sends a call and runs `then` with its answer, an error reply in its place where the server
    // does not answer in time. Nothing runs once `context` is gone.
    void call(const QDBusMessage &message, QObject *context,
              std::function<void(const QDBusMessage &)> then) const;

signals:
    // Another process owns the name now, or none does: ids the old one gave mean nothing any more.
    void ownerChanged();

private:
    void askCapabilities();
    void capabilitiesAnswered(const QDBusMessage &reply);

    const std::chrono::milliseconds patience;
    std::optional<QStringList> capabilities;
    bool asking = false;
    std::vector<std::function<void(const std::optional<QStringList> &)>> waiting;
};
