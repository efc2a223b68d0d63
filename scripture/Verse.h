// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

// One VERSE element. The number is kept as the document gives it: it is text to show,
// never an index.
class Verse : public QObject
{
    Q_OBJECT

public:
    Verse(QString number, QString text, QObject *parent);
    ~Verse() override;

    QString number;
    QString text;
};
