// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <vector>

class QXmlStreamReader;

// One BOOK, CHAPTER or VERSE start tag as the pass found it, in plain values that any thread may
// hand on. `label` is the book's name or the chapter's or verse's number; `text` is the verse's.
struct ScriptureEntry
{
    enum class Kind : unsigned char { Book, Chapter, Verse };

    Kind kind;
    QString label;
    QString text;
};

// The entries in document order. A chapter entry always follows some book entry and a verse entry
// some chapter entry: the tags without one are already passed over.
using ScriptureEntries = std::vector<ScriptureEntry>;

// The bytes of a document: mapped where the file allows it (the resource's own data, a plain
// file), read whole otherwise. Open it on the thread that owns it; any thread may decode it.
// A document that cannot be opened has no bytes.
class ScriptureSource
{
public:
    explicit ScriptureSource(const QString &path);

    // The whole document decoded as UTF-8.
    QString decoded() const;

    // The undecoded bytes, valid while the source lives.
    QByteArray bytes() const;

private:
    QFile file;
    QByteArray readBytes;
    const char *data = nullptr;
    int size = 0;
};

// Receives the entries in order, a book at a time: each delivery ends just before a book entry,
// and the last one at the end of the pass.
using ScriptureDelivery = std::function<void(ScriptureEntries &&)>;

// The one pass over the reader's document, driven by start tags alone; it stops quietly at the
// reader's first error.
void readScriptureEntries(QXmlStreamReader &xml, const ScriptureDelivery &deliver);
