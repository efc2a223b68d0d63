// SPDX-License-Identifier: MIT
// Replaces the log at the given path with the two kill-test logs in turn, until it is killed.
// It says "ready" once, when its loop begins.

#include "KillTestLogs.h"

#include "daily/ShownVerseLog.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString logs[] = {killTestLog(0), killTestLog(1)};
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int which = 1;; which = 1 - which)
        writeLogFile(path, logs[which]);
}
