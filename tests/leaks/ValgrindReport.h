// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What memcheck's XML output (--xml=yes) says: the errors it found, leaks included, with their
// stacks, innermost frame first.

struct ValgrindFrame
{
    QString object; // the executable or library the code lies in
    QString function; // empty when there are no symbols
    QString folder; // folder of the source file, when there is debug information
    QString file;
    int line = 0;
};

struct ValgrindError
{
    QString kind; // "Leak_DefinitelyLost", "InvalidRead", ...
    QString what;
    qint64 leakedBytes = 0;
    // The first stack is where the error happened or the block was allocated; memory errors
    // may add more, such as where a block was freed.
    QList<QList<ValgrindFrame>> stacks;
};

struct ValgrindReport
{
    QList<ValgrindError> errors;
    // False when the output breaks off or is no memcheck output at all.
    bool complete = false;
    QString problem;
};

ValgrindReport readValgrindReport(const QByteArray &xml);

// A frame of the project's code: its binary or its source file lies in one of the folders.
bool isProjectFrame(const ValgrindFrame &frame, const QStringList &projectFolders);

// A lost block that the project's own code allocated: the first frame past the allocator is the
// project's. Blocks that a library allocated for itself count as the library's, even when the
// project's code called it (every allocation comes from main in the end).
bool isProjectLeak(const ValgrindError &error, const QStringList &projectFolders);

// Any error that is not a leak and has a frame of the project's code in one of its stacks.
bool isProjectMemoryError(const ValgrindError &error, const QStringList &projectFolders);

// A few lines for a person: what memcheck said and the stack.
QString describe(const ValgrindError &error, int maximumFrames);
