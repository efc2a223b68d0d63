// SPDX-License-Identifier: MIT
#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// A scanner of the start tags of a document that knows no XML library: it recognises a plain
// subset of XML and nothing more. Within that subset it follows the document exactly as far as
// the document is well-formed and stops at the first fault. Where the document leaves the
// subset (a document type, a reference, a namespace, a processing instruction, a name that is
// not ASCII and more) it gives up: it then knows only that the tags before that point exist.

struct ScannedTag
{
    QString name;
    QVector<QPair<QString, QString>> attributes; // values normalised as XML normalises them
    int end = 0; // offset of the tag's closing '>' in the text
};

enum class ScanEnd {
    Complete, // the whole document is well-formed
    Malformed, // the document is not well-formed at stoppedAt; nothing from there on counts
    GaveUp, // the document leaves the subset at stoppedAt; what follows is not known
};

struct DocumentScan
{
    QVector<ScannedTag> startTags; // of the elements named in `wanted`, in document order
    ScanEnd end = ScanEnd::Complete;
    int stoppedAt = 0;
};

DocumentScan scanDocument(const QString &text, const QVector<QString> &wanted);

// The elements the loader builds its model from.
inline const QVector<QString> kModelTags = {QStringLiteral("BOOK"), QStringLiteral("CHAPTER"),
                                            QStringLiteral("VERSE")};
