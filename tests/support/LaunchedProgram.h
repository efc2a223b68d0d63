// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program started by a test in a working folder of its own and handled through its pid alone:
// signals, a bounded wait for its end or its stop, a watch on one file of that folder, whose
// first reading tells that the program has come up, or on what it prints. Its standard input is a
// pipe that the test may close. Whatever still runs at destruction is killed,
// and the kernel kills it when the test itself ends without destructors.
class LaunchedProgram
{
public:
    LaunchedProgram() = default;
    LaunchedProgram(const LaunchedProgram &) = delete;
    LaunchedProgram &operator=(const LaunchedProgram &) = delete;
    ~LaunchedProgram();

    // Starts the command in workFolder with exactly the given environment ("NAME=value" items),
    // its standard output and error going to outputFile. The watch on workFolder/watchedName is
    // in place before the program runs; an empty watchedName sets none.
    bool start(const QStringList &command, const QStringList &environment,
               const QString &workFolder, const QString &watchedName, const QString &outputFile);

    // True once the program has opened the watched file and closed it again without writing.
    bool waitUntilRead(int timeoutMs);

    // True once outputFile holds the text; false when the program ends or the time runs out first.
    bool waitForOutput(const QByteArray &text, int timeoutMs);

    void sendSignal(int signalNumber) const;
    // Closes the program's standard input: it reads its end.
    void closeInput();

    // True when the program has ended within the time; then status() holds its wait status.
    bool waitForEnd(int timeoutMs);
    // True when the program has ended or stopped (SIGSTOP) within the time.
    bool waitForEndOrStop(int timeoutMs);
    // Polls once: true when the program has ended already.
    bool hasEnded();

    bool running() const { return m_pid > 0 && !m_ended; }
    bool stopped() const { return m_stopped; }
    int status() const { return m_status; }
    bool exitedWith(int code) const;
    bool killedBy(int signalNumber) const;
    pid_t pid() const { return m_pid; }
    QString describeEnd() const;
    // The end of what the program printed, for failure messages.
    QString outputTail() const;

private:
    bool reap(bool alsoStopped, int timeoutMs);

    pid_t m_pid = -1;
    int m_watch = -1;
    int m_input = -1;
    bool m_ended = false;
    bool m_stopped = false;
    int m_status = 0;
    QString m_watchedName;
    QString m_outputFile;
};
