// SPDX-License-Identifier: MIT
// Replaces the log at the given path with the given text once; exits 0 when the log now holds it,
// 1 when the write was refused or failed.

#include "daily/ShownVerseLog.h"

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    return writeLogFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
