// SPDX-License-Identifier: MIT
// Loses one book of the model, with a chapter under it, on purpose: the leak checks run it to
// show that they still catch a leak of the project's objects, under LeakSanitizer with the
// suite's suppressions and under valgrind's memcheck. It runs on the offscreen platform with an
// application object, as the unit tests do, so the platform plugin's suppressed blocks exist too.

#include "scripture/Book.h"
#include "scripture/Chapter.h"

#include <QApplication>

namespace {

Q_NEVER_INLINE void leakOneBook()
{
    auto *book = new Book(QStringLiteral("Lost"), nullptr);
    book->chapters.append(new Chapter(QStringLiteral("1"), book));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    leakOneBook();
    return 0;
}
