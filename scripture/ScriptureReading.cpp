#include "scripture/ScriptureReading.h"

#include <QThread>
#include <QXmlStreamReader>

ScriptureReading *ScriptureReading::begun = nullptr;

ScriptureReading::ScriptureReading(const QString &path)
    : path(path)
    , source(path)
    , buildFinished(built.get_future())
{
    // Qt takes the first thread that asks for its thread data as the main thread; make sure that
    // is this one and not the worker.
    QThread::currentThread();
    worker = std::thread(&ScriptureReading::run, this);
    if (!begun)
        begun = this;
}

ScriptureReading::~ScriptureReading()
{
    take();
    if (begun == this)
        begun = nullptr;
}

void ScriptureReading::applicationBuilt()
{
    if (builtSignalled)
        return;
    builtSignalled = true;
    built.set_value();
}

ScriptureEntries ScriptureReading::take()
{
    applicationBuilt();
    if (worker.joinable())
        worker.join();
    return std::move(entries);
}

ScriptureEntries ScriptureReading::entriesFor(const QString &path)
{
    if (begun && begun->path == path && begun->worker.joinable())
        return begun->take();
    return readScriptureEntries(path);
}

void ScriptureReading::run()
{
    QXmlStreamReader xml(source.decoded());
    buildFinished.wait();
    entries = readScriptureEntries(xml);
}
