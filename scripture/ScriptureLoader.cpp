#include "scripture/ScriptureLoader.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

#include <utility>

void buildScripture(ScriptureEntries entries, QObject *parent, QList<Book *> &books)
{
    Book *book = nullptr;
    Chapter *chapter = nullptr;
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
            chapter->verses.append(new Verse(std::move(entry.label), std::move(entry.text), chapter));
            break;
        }
    }
}

void loadScripture(const QString &path, QObject *parent, QList<Book *> &books)
{
    buildScripture(readScriptureEntries(path), parent, books);
}
