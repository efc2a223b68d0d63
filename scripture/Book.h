// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class Chapter;

// One BOOK element. The chapters are children in the object tree; the list only points at them.
class Book : public QObject
{
    Q_OBJECT

public:
    Book(QString name, QObject *parent);
    ~Book() override;

    QString name;
    QList<Chapter *> chapters;
};
