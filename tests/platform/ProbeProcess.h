// SPDX-License-Identifier: MIT
#pragma once

// Runs the probe executable (PlatformProbe.cpp) for the tests that need real processes, through
// the suite's one launcher.

#include "support/FileBytes.h"
#include "support/LaunchedProgram.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>

class ProbeProcess
{
public:
    explicit ProbeProcess(
        const QStringList &arguments = {},
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        const QStringList &wrapper = {})
    {
        const QStringList command =
            wrapper + QStringList{QStringLiteral(QUILLMERE_PROBE)} + arguments;
        m_program.start(command, environment.toStringList(), QDir::currentPath(), QString(),
                        m_folder.filePath(QStringLiteral("output")));
    }

    // A probe still running is asked to quit; the launcher kills one that does not.
    ~ProbeProcess()
    {
        if (m_program.running()) {
            m_program.closeInput();
            m_program.waitForEnd(10000);
        }
    }

    // Waits until the probe says that it runs (true) or has ended (false).
    bool waitUntilRunning() { return m_program.waitForOutput("ready\n", 30000); }

    bool endsWith(int expectedCode)
    {
        const bool ended = m_program.waitForEnd(30000);
        if (ended && m_program.exitedWith(expectedCode))
            return true;
        qWarning("the probe %s, not with %d; it said: %s",
                 qPrintable(ended ? m_program.describeEnd() : QStringLiteral("did not end")),
                 expectedCode, output().constData());
        return false;
    }

    // What the probe printed so far, on its standard output and error.
    QByteArray output() const { return fileBytes(m_folder.filePath(QStringLiteral("output"))); }

    // Asks a running probe to quit the way the program's "Quit" does.
    bool quits()
    {
        m_program.closeInput();
        return endsWith(0);
    }

    // Kills the probe and waits for it: true when SIGKILL ended it.
    bool killed()
    {
        m_program.sendSignal(SIGKILL);
        return m_program.waitForEnd(30000) && m_program.killedBy(SIGKILL);
    }

    bool running() { return !m_program.hasEnded() && m_program.running(); }
    pid_t pid() const { return m_program.pid(); }

private:
    QTemporaryDir m_folder;
    LaunchedProgram m_program;
};
