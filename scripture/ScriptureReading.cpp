// SPDX-License-Identifier: MIT
#include "scripture/ScriptureReading.h"

#include "scripture/ScriptureLoader.h"

#include <QThread>
#include <QXmlStreamReader>

#include <iterator>

ScriptureReading *ScriptureReading::begun = nullptr;

ScriptureReading::ScriptureReading(const QString &path, const VettedText &vetted)
    : path(path)
    , source(path)
    , vetted(vetted)
    , buildFinished(built.get_future())
{
    // Qt takes the first thread that asks for its thread data as the main thread; make sure that
    // is this one and not the worker.
    QThread::currentThread();
    bytes.setData(source.bytes());
    bytes.open(QIODevice::ReadOnly);
    worker = std::thread(&ScriptureReading::run, this);
    if (!begun)
        begun = this;
}

ScriptureReading::~ScriptureReading()
{
    finish();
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

void ScriptureReading::buildInto(QObject *parent, QList<Book *> &books)
{
    if (taken)
        return;
    taken = true;
    applicationBuilt();
    ScriptureBuilder builder(parent, books);
    ScriptureEntries part;
    while (nextPart(part))
        builder.add(std::move(part));
    finish();
}

ScriptureEntries ScriptureReading::take()
{
    ScriptureEntries all;
    if (taken)
        return all;
    taken = true;
    applicationBuilt();
    ScriptureEntries part;
    while (nextPart(part))
        all.insert(all.end(), std::make_move_iterator(part.begin()),
                   std::make_move_iterator(part.end()));
    finish();
    return all;
}

void ScriptureReading::load(const QString &path, QObject *parent, QList<Book *> &books)
{
    if (begun && begun->path == path && !begun->taken)
        begun->buildInto(parent, books);
    else
        loadScripture(path, parent, books);
}

bool ScriptureReading::nextPart(ScriptureEntries &part)
{
    std::unique_lock<std::mutex> lock(partsMutex);
    partArrived.wait(lock, [this] { return !parts.empty() || passEnded; });
    if (parts.empty())
        return false;
    part = std::move(parts.front());
    parts.pop_front();
    return true;
}

void ScriptureReading::finish()
{
    applicationBuilt();
    if (worker.joinable())
        worker.join();
}

void ScriptureReading::run()
{
    if (source.matches(vetted)) {
        QXmlStreamReader xml(&bytes);
        readParts(xml);
    } else {
        QXmlStreamReader xml(source.decoded());
        buildFinished.wait();
        readParts(xml);
    }
}

void ScriptureReading::readParts(QXmlStreamReader &xml)
{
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
