// SPDX-License-Identifier: MIT
#pragma once

#include "scripture/ScripturePass.h"

#include <QBuffer>
#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

class Book;
class QObject;
class QXmlStreamReader;

// The embedded scripture text.
inline const char kEmbeddedScripturePath[] = "://ASV.xml";

// A pass over a scripture document on a thread of its own, begun before the application object
// exists so that the text is read while the toolkit starts. The worker creates no QObject (the
// device it may read through is made on this thread): it decodes and tokenizes, and hands over
// plain entries a book at a time; whoever takes them builds the model while the worker reads on.
//
// The reader's error messages go through QCoreApplication::translate, which must not run while
// the application object is being built. A document that matches the given vetting meets no error
// (see VettedText), so the worker reads it at once, straight from its bytes. Any other it decodes
// at once but reads its first token only after applicationBuilt(), or once someone takes its
// entries.
//
// One reading at a time is the begun one: load() gives its entries to the first caller that asks
// for its path.
class ScriptureReading
{
public:
    explicit ScriptureReading(const QString &path, const VettedText &vetted = {});
    ~ScriptureReading();

    ScriptureReading(const ScriptureReading &) = delete;
    ScriptureReading &operator=(const ScriptureReading &) = delete;

    // Call on the thread that created the reading, once the application object stands.
    void applicationBuilt();

    // Builds the model of the pass as its parts arrive (see ScriptureBuilder), until the pass
    // ends. Only the first call builds anything.
    void buildInto(QObject *parent, QList<Book *> &books);

    // Waits for the pass and returns all its entries; only once.
    ScriptureEntries take();

    // Builds the begun reading's model if it is of `path` and not yet taken, otherwise loads
    // `path` here and now, as loadScripture does.
    static void load(const QString &path, QObject *parent, QList<Book *> &books);

private:
    void run();
    void readParts(QXmlStreamReader &xml);
    // The next delivered part; false once the pass has ended and every part is taken.
    bool nextPart(ScriptureEntries &part);
    void finish();

    const QString path;
    ScriptureSource source;
    const VettedText vetted;
    QBuffer bytes;
    std::promise<void> built;
    std::future<void> buildFinished;
    bool builtSignalled = false;
    bool taken = false;

    std::mutex partsMutex;
    std::condition_variable partArrived;
    std::deque<ScriptureEntries> parts;
    bool passEnded = false;

    std::thread worker;

    static ScriptureReading *begun;
};
