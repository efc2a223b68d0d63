// SPDX-License-Identifier: MIT
#include "platform/NotificationMarkup.h"

#include <QXmlStreamReader>
#include <QtTest>

class NotificationMarkupTest : public QObject
{
    Q_OBJECT

private slots:
    void escapesForMarkup_data();
    void escapesForMarkup();
};

// The text a markup-reading notification server shows for the body: servers parse it as XML
// content (Pango's markup), so an XML reader stands in for them; empty when it does not parse.
static QString shownByMarkupServer(const QString &body)
{
    QXmlStreamReader reader(QStringLiteral("<markup>") + body + QStringLiteral("</markup>"));
    reader.readNextStartElement();
    const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    return reader.hasError() ? QString() : text;
}

void NotificationMarkupTest::escapesForMarkup_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain verse") << QStringLiteral("Jesus wept.");
    QTest::newRow("angle brackets") << QStringLiteral("if a < b and c > d");
    QTest::newRow("what looks like a tag") << QStringLiteral("<b>not bold</b>");
    QTest::newRow("what looks like an entity") << QStringLiteral("&amp; stays as written");
    QTest::newRow("a lone ampersand") << QStringLiteral("Jehovah & his people");
    QTest::newRow("quotes") << QStringLiteral("he said, \"Go\"; and 'so'");
}

void NotificationMarkupTest::escapesForMarkup()
{
    QFETCH(QString, text);
    QCOMPARE(shownByMarkupServer(escapedForMarkup(text)), text);
}

QTEST_GUILESS_MAIN(NotificationMarkupTest)
#include "NotificationMarkupTest.moc"
