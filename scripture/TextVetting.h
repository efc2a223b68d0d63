// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QtGlobal>

// A document the reader was seen to read to its end without an error, and to read token for token
// the same from its bytes (through a device) as from its text decoded as the loader decodes it.
// Known by its size and digest.
//
// The reader's error messages go through QCoreApplication::translate, which must not run while the
// application object is being built; a pass over exactly these bytes meets no error, so it may run
// then. And it may read the bytes as they are, which is quicker and lighter than decoding first.
struct VettedText
{
    qint64 size = -1; // -1 when nothing was vetted
    quint64 digest = 0;

    bool matches(const char *data, qint64 length) const;
};

// Tells documents apart; not meant to resist a forger.
quint64 textDigest(const char *data, qint64 length);

// The document's vetting, or none when it does not pass.
VettedText vetText(const QByteArray &document);
