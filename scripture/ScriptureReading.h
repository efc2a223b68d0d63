#pragma once

#include "scripture/ScripturePass.h"

#include <QString>

#include <future>
#include <thread>

// The embedded scripture text.
inline const char kEmbeddedScripturePath[] = "://ASV.xml";

// A pass over a scripture document on a thread of its own, begun before the application object
// exists so that the text is read while the toolkit starts. The worker touches no QObject: it
// decodes and tokenizes, and hands back plain entries; the model is built by whoever takes them.
//
// The reader's error messages go through QCoreApplication::translate, which must not run while
// the application object is being built. So the worker decodes at once but reads its first token
// only after applicationBuilt(), or after take().
//
// One reading at a time is the begun one: entriesFor() gives its entries to the first caller
// that asks for its path.
class ScriptureReading
{
public:
    explicit ScriptureReading(const QString &path);
    ~ScriptureReading();

    ScriptureReading(const ScriptureReading &) = delete;
    ScriptureReading &operator=(const ScriptureReading &) = delete;

    // Call on the thread that created the reading, once the application object stands.
    void applicationBuilt();

    // Waits for the pass and returns its entries; only once.
    ScriptureEntries take();

    // The begun reading's entries if it is of `path` and not yet taken, otherwise those of a
    // pass run here and now.
    static ScriptureEntries entriesFor(const QString &path);

private:
    void run();

    const QString path;
    ScriptureSource source;
    std::promise<void> built;
    std::future<void> buildFinished;
    bool builtSignalled = false;
    ScriptureEntries entries;
    std::thread worker;

    static ScriptureReading *begun;
};
