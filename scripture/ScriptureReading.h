// SPDX-License-Identifier: MIT
#pragma once

#include "scripture/ScripturePass.h"

#include <QBuffer>
#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class Book;
class QObject;

// The embedded scripture text.
inline const char kEmbeddedScripturePath[] = "://ASV.xml";

// A pass over a scripture document's bytes on a thread of its own. main begins it as soon as the
// single-instance lock is held, so the text is read while the toolkit starts; buildInto builds the
// model on the caller's thread.
//
// What the worker needs, and why: the document's bytes are read as they are, through a device
// made on this thread, so that the worker creates no QObject and nothing is decoded first; this
// thread asks for its thread data before the worker starts, or Qt would take the worker for the
// main thread; and the entries come a book at a time through a queue, so the model is built while
// the worker reads on. The reader's error messages go through QCoreApplication::translate, which
// must not run while the application object is being built: begin a reading that early only for
// a document that reads to its end without an error, such as the embedded text.
class ScriptureReading
{
public:
    explicit ScriptureReading(const QString &path);
    ~ScriptureReading();

    ScriptureReading(const ScriptureReading &) = delete;
    ScriptureReading &operator=(const ScriptureReading &) = delete;

    // Builds the model of the pass as its parts arrive (see ScriptureBuilder), until the pass
    // ends. Only the first call builds anything.
    void buildInto(QObject *parent, QList<Book *> &books);

private:
    void run();
    // The next delivered part; false once the pass has ended and every part is taken.
    bool nextPart(ScriptureEntries &part);

    ScriptureSource source;
    QBuffer bytes;
    bool built = false;

    std::mutex partsMutex;
    std::condition_variable partArrived;
    std::deque<ScriptureEntries> parts;
    bool passEnded = false;

    std::thread worker;
};
