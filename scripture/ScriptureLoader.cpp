// SPDX-License-Identifier: MIT
#include "scripture/ScriptureLoader.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

#include <QXmlStreamReader>

#include <utility>

// Turns a scripture document into a tree of books, chapters and verses. The pass delivers one
// book's entries at a time, and the builder hangs each entry on the latest book or chapter, which
// it remembers between deliveries.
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
            // `chapter` is set by now, since the pass yields a verse only after some chapter. A
            // Book entry leaves it alone, so a verse ahead of the new book's first chapter joins
            // the previous book's last one.
            chapter->verses.append(
                new Verse(std::move(entry.label), std::move(entry.text), chapter));
            break;
        }
    }
}

void loadScripture(const QString &path, QObject *parent, QList<Book *> &books)
{
    // The reader keeps a copy of its own, so the decoded text goes as soon as the reader has it.
    QXmlStreamReader xml(ScriptureSource(path).decoded());
    ScriptureBuilder builder(parent, books);
    readScriptureEntries(xml,
                         [&builder](ScriptureEntries &&part) { builder.add(std::move(part)); });
}
