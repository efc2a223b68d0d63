// SPDX-License-Identifier: MIT
// Runs a program under valgrind's memcheck, in a working folder of its own on the offscreen
// platform, and fails when memcheck finds a definitely lost block that the project's code
// allocated, or a memory error in the project's code. Lost blocks inside libraries are listed
// but do not count.
//
//   valgrind_leak_check --valgrind PATH --project FOLDER... [--terminate-when-up] -- COMMAND...
//
// With --terminate-when-up the program (the real executable) gets an old log and a SIGTERM once
// it has read that log, which it does last in its start-up; otherwise the command ends by itself.

#include "ValgrindReport.h"
#include "support/LaunchedProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>

namespace {

// Valgrind runs the program some 50 times slower: start and end each take some ten seconds here,
// so three minutes leave room for a loaded machine without letting a hang cost much longer.
constexpr int kStartTimeoutMs = 3 * 60 * 1000;
constexpr int kEndTimeoutMs = 3 * 60 * 1000;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

struct Options
{
    QString valgrind;
    QStringList projectFolders;
    bool terminateWhenUp = false;
    QStringList command;
};

bool parse(const QStringList &arguments, Options &options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            options.command = arguments.mid(i + 1);
            // The command runs in a folder of its own.
            if (!options.command.isEmpty() && QFileInfo::exists(options.command.first()))
                options.command.first() = QFileInfo(options.command.first()).absoluteFilePath();
            break;
        }
        if (argument == QLatin1String("--terminate-when-up")) {
            options.terminateWhenUp = true;
        } else if (argument == QLatin1String("--valgrind") && i + 1 < arguments.size()) {
            options.valgrind = arguments.at(++i);
        } else if (argument == QLatin1String("--project") && i + 1 < arguments.size()) {
            const QString folder = QFileInfo(arguments.at(++i)).canonicalFilePath();
            if (!folder.isEmpty())
                options.projectFolders << folder;
        } else {
            return false;
        }
    }
    return !options.valgrind.isEmpty() && !options.projectFolders.isEmpty()
        && !options.command.isEmpty();
}

int fail(const QString &message)
{
    out() << "FAIL: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Options options;
    if (!parse(QCoreApplication::arguments(), options)) {
        out() << "usage: valgrind_leak_check --valgrind PATH --project FOLDER... "
                 "[--terminate-when-up] -- COMMAND..."
              << Qt::endl;
        return 2;
    }
    if (!QFileInfo(options.valgrind).isExecutable())
        return fail(QStringLiteral("valgrind is not installed at %1").arg(options.valgrind));

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/quillmere-valgrind-XXXXXX"));
    const QString work = scratch.filePath(QStringLiteral("work"));
    const QString xmlPath = scratch.filePath(QStringLiteral("memcheck.xml"));
    const QString outputPath = scratch.filePath(QStringLiteral("output"));
    QDir().mkpath(work);
    if (options.terminateWhenUp) {
        QFile log(work + QStringLiteral("/data.dat"));
        if (!log.open(QIODevice::WriteOnly) || log.write("3,1,4,24.03.07;") < 0)
            return fail(QStringLiteral("cannot write the old log"));
    }

    // HOME and the XDG folders are this checker's own temporary ones already.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList command = QStringList{options.valgrind,
                                            QStringLiteral("--tool=memcheck"),
                                            QStringLiteral("--leak-check=full"),
                                            QStringLiteral("--errors-for-leak-kinds=definite"),
                                            QStringLiteral("--num-callers=40"),
                                            QStringLiteral("--xml=yes"),
                                            QStringLiteral("--xml-file=") + xmlPath}
        + options.command;

    LaunchedProgram program;
    if (!program.start(command, environment.toStringList(), work, QStringLiteral("data.dat"),
                       outputPath))
        return fail(QStringLiteral("cannot start %1").arg(command.join(QLatin1Char(' '))));
    if (options.terminateWhenUp) {
        if (!program.waitUntilRead(kStartTimeoutMs))
            return fail(QStringLiteral("the program did not come up: %1\n%2")
                            .arg(program.describeEnd(), program.outputTail()));
        out() << "the program is up; SIGTERM" << Qt::endl;
        program.sendSignal(SIGTERM);
    }
    if (!program.waitForEnd(kEndTimeoutMs))
        return fail(QStringLiteral("the program did not end"));
    out() << program.outputTail() << Qt::endl;
    if (!program.exitedWith(0))
        return fail(
            QStringLiteral("the program under valgrind ended with %1").arg(program.describeEnd()));
    if (options.terminateWhenUp) {
        QFile log(work + QStringLiteral("/data.dat"));
        if (!log.open(QIODevice::ReadOnly) || log.readAll().count(';') != 2)
            return fail(QStringLiteral("the quit did not record the day's verse"));
    }

    QFile xml(xmlPath);
    if (!xml.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("valgrind wrote no report"));
    const ValgrindReport report = readValgrindReport(xml.readAll());
    if (!report.complete)
        return fail(QStringLiteral("valgrind's report is unreadable: %1").arg(report.problem));

    int projectErrors = 0;
    qint64 projectBytes = 0;
    qint64 libraryBytes = 0;
    for (const ValgrindError &error : report.errors) {
        if (isProjectLeak(error, options.projectFolders)) {
            ++projectErrors;
            projectBytes += error.leakedBytes;
            out() << "\nLOST BY THE PROJECT: " << describe(error, 40) << Qt::endl;
        } else if (isProjectMemoryError(error, options.projectFolders)) {
            ++projectErrors;
            out() << "\nMEMORY ERROR IN THE PROJECT: " << describe(error, 40) << Qt::endl;
        } else {
            if (error.kind == QLatin1String("Leak_DefinitelyLost"))
                libraryBytes += error.leakedBytes;
            out() << "\ninside a library, not counted: " << describe(error, 8) << Qt::endl;
        }
    }
    out() << "\ndefinitely lost: " << projectBytes << " bytes in frames from the project's code, "
          << libraryBytes << " bytes inside libraries; " << projectErrors
          << " errors of the project's code" << Qt::endl;
    return projectErrors == 0 ? 0 : 1;
}
