// SPDX-License-Identifier: MIT
#include "support/LaunchedProgram.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// Runs a test's program as a child process and follows it through its pid. start() sets up the
// folder watch and the input pipe, forks, and keeps the descriptors and the pid for the other
// methods. Until the destructor, the child's state is collected in reap() alone, which stores the
// final wait status once; exitedWith(), killedBy() and describeEnd() only read what it stored, so
// they need a wait or hasEnded() before them. waitUntilRead() and waitForOutput() poll hasEnded()
// too, so an early death does not use up their time.
std::vector<QByteArray> encoded(const QStringList &items)
{
    std::vector<QByteArray> bytes;
    for (const QString &item : items)
        bytes.push_back(QFile::encodeName(item));
    return bytes;
}

// The pointers lead into the items' own buffers, so the vector must outlive the result unchanged.
// execvpe() finds the end of its lists by the closing null.
std::vector<char *> pointersTo(std::vector<QByteArray> &items)
{
    std::vector<char *> pointers;
    for (QByteArray &item : items)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    return pointers;
}

void pause(long microseconds)
{
    // The nanosecond field must stay below one second, so the argument must be under 1000000;
    // 20000 becomes 20000000 ns.
    const timespec interval{0, microseconds * 1000};
    nanosleep(&interval, nullptr);
}

} // namespace

LaunchedProgram::~LaunchedProgram()
{
    if (running()) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        // A signal handled by the test can interrupt the wait; without the retry the killed child
        // would stay a zombie.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    }
    if (m_watch >= 0)
        ::close(m_watch);
    closeInput();
}

bool LaunchedProgram::start(const QStringList &command, const QStringList &environment,
                            const QString &workFolder, const QString &watchedName,
                            const QString &outputFile)
{
    // m_pid is kept after the program ends, so one object starts at most one program.
    if (command.isEmpty() || m_pid > 0)
        return false;
    m_watchedName = watchedName;
    m_outputFile = outputFile;
    if (!watchedName.isEmpty()) {
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_watch < 0
            || inotify_add_watch(m_watch, QFile::encodeName(workFolder).constData(),
                                 IN_CLOSE_NOWRITE)
                < 0)
            return false;
    }
    int input[2];
    // Close-on-exec keeps the write end out of the program; if it held a copy, closeInput() would
    // never give it an end of input. The copy dup2() puts on descriptor 0 does not carry the flag.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return false;
    m_input = input[1];

    // Everything the child needs is prepared before the fork: after it, only async-signal-safe
    // calls are allowed.
    std::vector<QByteArray> arguments = encoded(command);
    std::vector<QByteArray> variables = encoded(environment);
    std::vector<char *> argv = pointersTo(arguments);
    std::vector<char *> envp = pointersTo(variables);
    const QByteArray folder = QFile::encodeName(workFolder);
    const QByteArray output = QFile::encodeName(outputFile);

    // Taken before the fork, so the child can tell whether its parent died before prctl() took
    // effect, in which case no death signal would come.
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0) {
        ::close(input[0]);
        return false;
    }
    if (m_pid == 0) {
        // The program ends with the test whichever way the test ends, a QtTest time-out's abort or
        // CTest's kill included, where no destructor runs.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
        const int outputFd = ::open(output.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (outputFd >= 0 && ::dup2(input[0], 0) >= 0 && ::dup2(outputFd, 1) >= 0
            && ::dup2(outputFd, 2) >= 0 && ::chdir(folder.constData()) == 0)
            ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(input[0]);
    // This reports only that the fork worked: a command that cannot be executed shows up later as
    // exit code 127.
    return true;
}

bool LaunchedProgram::waitUntilRead(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    if (m_watch < 0)
        return false;
    const QByteArray name = QFile::encodeName(m_watchedName);
    alignas(inotify_event) char buffer[4096];
    while (timer.elapsed() < timeoutMs) {
        if (hasEnded())
            return false;
        pollfd watch{m_watch, POLLIN, 0};
        // Waits in slices of at most 50 ms, so the program's end and the time limit are looked at
        // again between events.
        if (::poll(&watch, 1, 50) <= 0)
            continue;
        const ssize_t length = ::read(m_watch, buffer, sizeof buffer);
        // One read can return several events of different lengths, each header followed by len
        // bytes of null-padded name. A failed read gives -1 and skips the loop.
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && name == event->name)
                return true;
            at += sizeof(inotify_event) + event->len;
        }
    }
    return false;
}

bool LaunchedProgram::waitForOutput(const QByteArray &text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(m_outputFile);
    for (;;) {
        // Whatever it printed before it ended still counts.
        const bool ended = hasEnded();
        // The child creates this file, so it may not exist yet and opening is tried again each
        // round.
        if (file.isOpen() || file.open(QIODevice::ReadOnly)) {
            // Reading from the start each time finds a text that arrived in two writes.
            file.seek(0);
            if (file.readAll().contains(text))
                return true;
        }
        if (ended || timer.elapsed() >= timeoutMs)
            return false;
        pause(20000);
    }
}

void LaunchedProgram::closeInput()
{
    if (m_input >= 0) {
        ::close(m_input);
        m_input = -1;
    }
}

void LaunchedProgram::sendSignal(int signalNumber) const
{
    if (running())
        ::kill(m_pid, signalNumber);
}

bool LaunchedProgram::waitForEnd(int timeoutMs)
{
    return reap(false, timeoutMs);
}

bool LaunchedProgram::waitForEndOrStop(int timeoutMs)
{
    return reap(true, timeoutMs);
}

bool LaunchedProgram::hasEnded()
{
    return reap(false, 0);
}

bool LaunchedProgram::reap(bool alsoStopped, int timeoutMs)
{
    if (m_pid <= 0)
        return false;
    if (m_ended)
        return true;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        int status = 0;
        const pid_t found = ::waitpid(m_pid, &status, WNOHANG | (alsoStopped ? WUNTRACED : 0));
        if (found == m_pid) {
            if (WIFSTOPPED(status)) {
                // m_ended stays false, so a stopped program still counts as running and can be
                // sent signals.
                m_stopped = true;
                return true;
            }
            m_ended = true;
            m_stopped = false;
            m_status = status;
            return true;
        }
        // Checked after waitpid(), so a limit of 0 still polls exactly once, as hasEnded() needs.
        if (timer.elapsed() >= timeoutMs)
            return false;
        pause(500);
    }
}

bool LaunchedProgram::exitedWith(int code) const
{
    return m_ended && WIFEXITED(m_status) && WEXITSTATUS(m_status) == code;
}

bool LaunchedProgram::killedBy(int signalNumber) const
{
    return m_ended && WIFSIGNALED(m_status) && WTERMSIG(m_status) == signalNumber;
}

QString LaunchedProgram::describeEnd() const
{
    if (!m_ended)
        return m_stopped ? QStringLiteral("stopped") : QStringLiteral("still running");
    if (WIFEXITED(m_status))
        return QStringLiteral("exit code %1").arg(WEXITSTATUS(m_status));
    if (WIFSIGNALED(m_status))
        return QStringLiteral("ended by signal %1").arg(WTERMSIG(m_status));
    return QStringLiteral("wait status %1").arg(m_status);
}

QString LaunchedProgram::outputTail() const
{
    QFile file(m_outputFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    constexpr qint64 kTail = 8000;
    // A file of 10000 bytes is read from offset 2000.
    if (file.size() > kTail)
        file.seek(file.size() - kTail);
    return QString::fromLocal8Bit(file.readAll());
}
