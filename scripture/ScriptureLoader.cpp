// SPDX-License-Identifier: MIT
#include "scripture/ScriptureLoader.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

#include <utility>

ScriptureBuilder::ScriptureBuilder(QObject *parent, QList<Book *> &books)
    : parent(parent)
    , books(books)
{}

void ScriptureBuilder::add(ScriptureEntries entries)
{
    for (ScriptureEntry &entry : entries) {
        switch (entry.kind) {
        case ScriptureEntry::Kind::Book:
            book = new Book(std::move(entry.label), parent);
            books.append(book);
            break;
        case ScriptureEntry::Kind::Chapter:
            chapter = new Chapter(std::move(entry.label), book);
            book->chapters.append(chapter);
            break;
        case ScriptureEntry::Kind::Verse:
            chapter->verses.append(
                new Verse(std::move(entry.label), std::move(entry.text), chapter));
            break;
        }
    }
}

void buildScripture(ScriptureEntries entries, QObject *parent, QList<Book *> &books)
{
    ScriptureBuilder(parent, books).add(std::move(entries));
}

void loadScripture(const QString &path, QObject *parent, QList<Book *> &books)
{
    buildScripture(readScriptureEntries(path), parent, books);
}
