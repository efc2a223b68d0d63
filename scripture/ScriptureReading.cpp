// SPDX-License-Identifier: MIT
#include "scripture/ScriptureReading.h"

#include "scripture/ScriptureLoader.h"

#include <QThread>
#include <QXmlStreamReader>

// A worker thread parses the document and queues its entries, while the thread calling buildInto
// takes them from the front and feeds the builder. One mutex guards both the queue and the end
// flag. The destructor waits for the worker, so the pass runs to its end even if nothing is built.
ScriptureReading::ScriptureReading(const QString &path)
    : source(path)
{
    QThread::currentThread();
    bytes.setData(source.bytes());
    bytes.open(QIODevice::ReadOnly);
    // Started last, because run reads from the buffer opened above.
    worker = std::thread(&ScriptureReading::run, this);
}

ScriptureReading::~ScriptureReading()
{
    worker.join();
}

void ScriptureReading::buildInto(QObject *parent, QList<Book *> &books)
{
    if (built)
        return;
    built = true;
    ScriptureBuilder builder(parent, books);
    ScriptureEntries part;
    while (nextPart(part))
        builder.add(std::move(part));
}

bool ScriptureReading::nextPart(ScriptureEntries &part)
{
    std::unique_lock<std::mutex> lock(partsMutex);
    partArrived.wait(lock, [this] { return !parts.empty() || passEnded; });
    // Queued parts are still handed out after passEnded; only an empty queue ends the loop.
    if (parts.empty())
        return false;
    part = std::move(parts.front());
    parts.pop_front();
    return true;
}

void ScriptureReading::run()
{
    QXmlStreamReader xml(&bytes);
    readScriptureEntries(xml, [this](ScriptureEntries &&part) {
        {
            std::lock_guard<std::mutex> lock(partsMutex);
            parts.push_back(std::move(part));
        }
        partArrived.notify_one();
    });
    {
        std::lock_guard<std::mutex> lock(partsMutex);
        passEnded = true;
    }
    partArrived.notify_one();
}
