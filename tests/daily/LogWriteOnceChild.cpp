// SPDX-License-Identifier: MIT
// Replaces the log at the given path with the given text once, as the throwaway user when started
// as root; exits 0 when the log now holds it, 1 when the write was refused or failed.

#include "daily/ShownVerseLog.h"
#include "support/ThrowawayUser.h"

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    // Only now: a folder on the way to this program may be closed to that user.
    if (!becomeThrowawayUser())
        return 3;
    return writeLogFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
