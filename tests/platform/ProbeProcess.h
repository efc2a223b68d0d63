#pragma once

// Runs the probe executable (PlatformProbe.cpp) for the tests that need real processes.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

class ProbeProcess : public QProcess
{
public:
    explicit ProbeProcess(const QStringList &arguments = {},
                          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                          const QStringList &wrapper = {})
    {
        setProcessEnvironment(environment);
        setReadChannel(QProcess::StandardOutput);
        QStringList command = wrapper;
        command << QStringLiteral(QUILLMERE_PROBE) << arguments;
        setProgram(command.takeFirst());
        setArguments(command);
        start();
    }

    ~ProbeProcess() override
    {
        if (state() != QProcess::NotRunning) {
            closeWriteChannel();
            if (!waitForFinished(10000)) {
                kill();
                waitForFinished(10000);
            }
        }
    }

    // Waits until the probe says that it runs (true) or has ended (false).
    bool waitUntilRunning()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            m_output += readAllStandardOutput();
            if (m_output.contains("ready\n"))
                return true;
            if (state() == QProcess::NotRunning)
                return false;
            waitForReadyRead(100);
        }
        return false;
    }

    bool endsWith(int expectedCode)
    {
        const bool ended = (state() == QProcess::NotRunning || waitForFinished(30000))
                           && exitStatus() == QProcess::NormalExit;
        if (ended && exitCode() == expectedCode)
            return true;
        qWarning("the probe ended %s with %d, not %d; it said: %s", ended ? "normally" : "abnormally",
                 exitCode(), expectedCode, errorOutput().constData());
        return false;
    }

    // What the probe wrote to its standard error so far.
    QByteArray errorOutput()
    {
        m_errors += readAllStandardError();
        return m_errors;
    }

    // Asks a running probe to quit the way the program's "Quit" does.
    bool quits()
    {
        closeWriteChannel();
        return endsWith(0);
    }

private:
    QByteArray m_output;
    QByteArray m_errors;
};
