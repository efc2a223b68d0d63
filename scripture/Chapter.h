// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class Verse;

// One CHAPTER element. The verses are children in the object tree; the list only points at them.
class Chapter : public QObject
{
    Q_OBJECT

public:
    Chapter(QString number, QObject *parent);
    ~Chapter() override;

    QString number;
    QList<Verse *> verses;
};
