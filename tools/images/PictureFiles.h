// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct PictureFile
{
    QString name;
    QByteArray bytes;
};

// Every picture of the program's resources, encoded as it is committed.
QList<PictureFile> pictureFiles();
