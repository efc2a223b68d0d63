// SPDX-License-Identifier: MIT
// Draws the program's icons and logo and writes them into the given folder, normally
// resources/images/ of the source tree:  quillmere_images <output-folder>
// The output is the same, byte for byte, on every run.

#include "PictureFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: quillmere_images <output-folder>\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }

    for (const PictureFile &picture : pictureFiles()) {
        const QString path = folder.filePath(picture.name);
        QSaveFile file(path);
        if (picture.bytes.isEmpty() || !file.open(QIODevice::WriteOnly)
            || file.write(picture.bytes) != picture.bytes.size() || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
