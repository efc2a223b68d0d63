// SPDX-License-Identifier: MIT
#include "platform/NotificationLedger.h"

#include <QtTest>

// Replays written sequences of server events against a new ledger and compares two results: how
// many windows open, and which notification ids the ledger asks to have closed, in order. Each
// data row is a list of event strings. play() turns them into ledger calls and gathers the answers
// in an Outcome, which the test slot compares with the row's expectations. No notification server
// and no window takes part, so a row can set up repeated signals or late answers exactly. A ledger
// lives for one play(), so rows share no state.
class NotificationLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    void oneWindowPerNotification_data();
    void oneWindowPerNotification();
};

namespace {

// What the program does in answer to a run of the server's replies and signals: the windows the
// ledger opens and the notifications it asks the caller to close, in order.
struct Outcome
{
    int windows = 0;
    // Order and repeats count: the row with a reused id expects {4, 4}, which is not equal to {4}.
    QList<uint> closed;
};

QStringList repeated(const QString &event, int times)
{
    QStringList events;
    for (int i = 0; i < times; ++i)
        events << event;
    return events;
}

// Plays the events, one a string: "show verse" and "show notice" (a notification of that kind is
// about to be sent), "answer verse ID" and "answer notice ID" (the server's id for it), "verse ID"
// and "notice ID" (the two in a row), "click ID" (ActionInvoked with the default action),
// "action ID NAME", "closed ID" (NotificationClosed).
Outcome play(const QStringList &events)
{
    NotificationLedger ledger;
    Outcome outcome;
    // An id of 0 means there is nothing to close, so it never enters the list.
    const auto closeIfAny = [&outcome](uint id) {
        if (id != 0)
            outcome.closed << id;
    };
    // A click gives two separate answers, whether a window opens and which id to close, and each
    // is recorded on its own.
    const auto take = [&](uint id, const QString &action) {
        const NotificationLedger::Click click = ledger.taken(id, action);
        if (click.opensWindow)
            ++outcome.windows;
        closeIfAny(click.closes);
    };
    for (const QString &event : events) {
        const QStringList word = event.split(QLatin1Char(' '));
        // In "show verse" and "answer verse 2" the second word is a kind, so toUInt() gives 0
        // here. Those branches do not use id but read their own words.
        const uint id = word.value(1).toUInt();
        // Whatever is not "verse" becomes the notice, so a misspelt kind after "show" or "answer"
        // does not reach the qFatal below, which sees only unknown first words.
        const auto kindOf = [](const QString &name) {
            return name == QLatin1String("verse") ? NotificationKind::DaysVerse
                                                  : NotificationKind::CloseNotice;
        };
        if (word[0] == QLatin1String("verse") || word[0] == QLatin1String("notice")) {
            // followed() comes before sent(), as in the program's course of events: the earlier
            // notification is dealt with before the server has given the new one an id.
            closeIfAny(ledger.followed(kindOf(word[0])));
            closeIfAny(ledger.sent(kindOf(word[0]), id));
        } else if (word[0] == QLatin1String("show")) {
            closeIfAny(ledger.followed(kindOf(word.value(1))));
        } else if (word[0] == QLatin1String("answer")) {
            closeIfAny(ledger.sent(kindOf(word.value(1)), word.value(2).toUInt()));
        } else if (word[0] == QLatin1String("click"))
            take(id, defaultNotificationAction());
        else if (word[0] == QLatin1String("action"))
            take(id, word.value(2));
        else if (word[0] == QLatin1String("closed"))
            ledger.closed(id);
        else
            qFatal("unknown event %s", qPrintable(event));
    }
    return outcome;
}

} // namespace

void NotificationLedgerTest::oneWindowPerNotification_data()
{
    // The column names and types must match the QFETCH lines in the test slot; a mismatch shows
    // only at run time.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("windows");
    QTest::addColumn<QList<uint>>("closed");

    QTest::newRow("a click opens one window and closes the notification")
        << QStringList{"verse 1", "click 1"} << 1 << QList<uint>{1};
    QTest::newRow("one click signalled three times, as GNOME does after two re-sends")
        << QStringList{"verse 1", "click 1", "click 1", "click 1"} << 1 << QList<uint>{1};
    QTest::newRow("the verse sent again closes the one before first")
        << QStringList{"verse 1", "show verse", "answer verse 2"} << 0 << QList<uint>{1};
    // Id 2 is unknown during both shows, so the request to close it can only come from sent(),
    // once an answer has named it.
    QTest::newRow("two shows whose answers come after both")
        << QStringList{"verse 1", "show verse", "show verse", "answer verse 2", "answer verse 3"}
        << 0 << QList<uint>{1, 2};
    QTest::newRow("a show refused by the server leaves none open")
        << QStringList{"verse 1", "show verse", "click 1"} << 0 << QList<uint>{1};
    QTest::newRow("two middle clicks answered in turn")
        << QStringList{"verse 1", "verse 2", "verse 3"} << 0 << QList<uint>{1, 2};
    QTest::newRow("the verse sent again is taken once")
        << QStringList{"verse 1", "verse 2", "click 2", "click 2"} << 1 << QList<uint>{1, 2};
    QTest::newRow("a click on the verse it followed opens nothing")
        << QStringList{"verse 1", "verse 2", "click 1"} << 0 << QList<uint>{1};
    // The first 4 is the close of the verse that was followed, the second that of the click. The
    // last click finds nothing left.
    QTest::newRow("a server that gives the closed one's id again")
        << QStringList{"verse 4", "verse 4", "click 4", "click 4"} << 1 << QList<uint>{4, 4};
    // The click has to use up both records of id 7, or a repeated signal would open a second
    // window.
    QTest::newRow("one id for the verse and the notice: one click opens one window")
        << QStringList{"verse 7", "notice 7", "click 7"} << 1 << QList<uint>{7};
    QTest::newRow("one id for the verse and the notice: one click signalled 100 times")
        << (QStringList{"verse 7", "notice 7"} + repeated("click 7", 100)) << 1 << QList<uint>{7};
    QTest::newRow("one id for both, the verse sent again, then a click")
        << QStringList{"verse 7", "notice 7", "verse 7", "click 7", "click 7"} << 1
        << QList<uint>{7, 7};
    QTest::newRow("one id for both, closed by the server")
        << QStringList{"verse 7", "notice 7", "closed 7", "click 7"} << 0 << QList<uint>{};
    QTest::newRow("the close notice leaves the verse on the server")
        << QStringList{"verse 1", "notice 2"} << 0 << QList<uint>{};
    QTest::newRow("the close notice and the verse are each taken once")
        << QStringList{"verse 1", "notice 2", "click 2", "click 2", "click 1"} << 2
        << QList<uint>{2, 1};
    QTest::newRow("a second close notice closes the first")
        << QStringList{"verse 1", "notice 2", "notice 3", "click 1"} << 1 << QList<uint>{2, 1};
    QTest::newRow("another program's notification")
        << QStringList{"verse 1", "click 7"} << 0 << QList<uint>{};
    // Another action must not use up the record: the later default click still opens the window.
    QTest::newRow("an action other than the default, then the default")
        << QStringList{"verse 1", "action 1 other", "click 1"} << 1 << QList<uint>{1};
    QTest::newRow("a notification the server closed opens nothing")
        << QStringList{"verse 1", "closed 1", "click 1"} << 0 << QList<uint>{};
    QTest::newRow("another's close leaves the verse")
        << QStringList{"verse 1", "closed 9", "click 1"} << 1 << QList<uint>{1};
    QTest::newRow("id 0 is no notification")
        << QStringList{"verse 0", "click 0"} << 0 << QList<uint>{};
}

void NotificationLedgerTest::oneWindowPerNotification()
{
    QFETCH(QStringList, events);
    QFETCH(int, windows);
    QFETCH(QList<uint>, closed);
    const Outcome outcome = play(events);
    QCOMPARE(outcome.windows, windows);
    QCOMPARE(outcome.closed, closed);
}

// No window is shown, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(NotificationLedgerTest)
#include "NotificationLedgerTest.moc"
