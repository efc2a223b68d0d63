// SPDX-License-Identifier: MIT
// Prints two lines for 7 March 2024: the log's date string, then the same pattern in the system
// locale's own digits, so that a test run under LANG can tell which locale it really met.

#include "daily/ShownVerseLog.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QDate date(2024, 3, 7);
    std::printf("%s\n%s\n", dateString(date).toUtf8().constData(),
                QLocale::system().toString(date, QStringLiteral("yy.MM.dd")).toUtf8().constData());
    return 0;
}
