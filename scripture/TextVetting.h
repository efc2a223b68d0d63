// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QtGlobal>

// A document the reader was seen to read to its end without an error, known by its size and
// digest. The reader's error messages go through QCoreApplication::translate, which must not run
// while the application object is being built; a pass over exactly these bytes meets no error, so
// it may run then. Its decoded text also encodes back to exactly these bytes, so handing the
// reader the bytes themselves reads the same as handing it the decoded text.
struct VettedText
{
    qint64 size = -1; // -1 when nothing was vetted
    quint64 digest = 0;

    bool matches(const char *data, qint64 length) const;
};

// Tells documents apart; not meant to resist a forger.
quint64 textDigest(const char *data, qint64 length);

// The document's vetting when the reader, given it decoded as the loader decodes it, reads it to
// its end without an error and that decoded text encodes back to the same bytes; otherwise none.
VettedText vetText(const QByteArray &document);
