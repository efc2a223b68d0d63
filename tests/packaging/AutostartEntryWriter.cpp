// SPDX-License-Identifier: MIT
// Writes the autostart entry exactly as the program's "Run on startup" does, for the executable
// path given, and copies what landed in the autostart folder to OUTPUT_DIR so that a script can
// check it. Linked with the isolated home, so the real autostart folder is never touched.
//   autostart_entry_writer EXECUTABLE_PATH OUTPUT_DIR

#include "app/Identity.h"
#include "platform/StartAtLogon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: autostart_entry_writer EXECUTABLE_PATH OUTPUT_DIR\n");
        return 2;
    }

    registerStartAtLogon(arguments.at(1));
    if (!isStartAtLogonRegistered()) {
        std::fprintf(stderr, "the entry written does not read back as registered\n");
        return 1;
    }

    const QDir autostart(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/autostart"));
    const QDir output(arguments.at(2));
    const QStringList entries = autostart.entryList(QDir::Files);
    for (const QString &name : entries) {
        if (!QFile::copy(autostart.filePath(name), output.filePath(name))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
            return 1;
        }
    }
    return entries.isEmpty() ? 1 : 0;
}
