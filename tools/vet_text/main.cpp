// SPDX-License-Identifier: MIT
// Writes the vetting of a scripture document as a C++ header declaring kEmbeddedTextVetting. A
// document that fails the vetting gets an empty one, and the program reads it the slower way.

#include "scripture/TextVetting.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillmere_vet_text DOCUMENT HEADER\n");
        return 2;
    }
    QFile document(QString::fromLocal8Bit(argv[1]));
    if (!document.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quillmere_vet_text: cannot read %s\n", argv[1]);
        return 1;
    }
    const VettedText vetted = vetText(document.readAll());
    if (vetted.size < 0)
        std::fprintf(stderr, "quillmere_vet_text: %s does not read cleanly; it stays unvetted\n",
                     argv[1]);

    const QByteArray header = "// Written by quillmere_vet_text; do not edit.\n"
                              "#pragma once\n\n"
                              "#include \"scripture/TextVetting.h\"\n\n"
                              "inline constexpr VettedText kEmbeddedTextVetting{"
        + QByteArray::number(vetted.size) + ", 0x" + QByteArray::number(vetted.digest, 16)
        + "ULL};\n";
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(header) != header.size() || !out.commit()) {
        std::fprintf(stderr, "quillmere_vet_text: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
