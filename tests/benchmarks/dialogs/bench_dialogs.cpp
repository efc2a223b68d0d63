// SPDX-License-Identifier: MIT
// Times the reading dialog on the embedded text: opening it at a middle position, every step of
// the whole walk through the text in both directions, and the refill that a change of book costs.
// A step, refills included, should never take longer than a frame: 16 ms.
//
//     bench_dialogs
//
// Each timed action includes the event processing that follows it, so the figures hold the
// relayout and the repaint of the dialog as well as the slots. The program runs on the offscreen
// platform unless QT_QPA_PLATFORM names another (xcb, to paint on a real X server).

#include "daily/VersePosition.h"
#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/Verse.h"
#include "ui/VerseDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr double kFrameMs = 16.0;
constexpr int kOpenings = 51;
constexpr int kBookRounds = 5;

using Place = VersePosition;

struct Figures
{
    int count = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

Figures figuresOf(QVector<double> samples)
{
    Figures f;
    f.count = samples.size();
    if (samples.isEmpty())
        return f;
    std::sort(samples.begin(), samples.end());
    f.medianMs = samples.at(samples.size() / 2);
    f.p99Ms = samples.at(std::min<int>(samples.size() - 1, samples.size() * 99 / 100));
    f.maxMs = samples.last();
    return f;
}

void print(const char *what, const QVector<double> &samples)
{
    const Figures f = figuresOf(samples);
    std::printf("  %-34s %7d  %9.3f  %9.3f  %9.3f\n", what, f.count, f.medianMs, f.p99Ms, f.maxMs);
}

void printHeader(const char *title)
{
    std::printf("\n%s\n  %-34s %7s  %9s  %9s  %9s\n", title, "", "samples", "median ms", "p99 ms",
                "max ms");
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Runs the action and the events it leaves behind (relayout, repaint); returns the time taken.
template<typename Action>
double timed(Action action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    return msSince(timer);
}

Place placeOf(QWidget *dialog)
{
    return {dialog->findChild<QComboBox *>(QStringLiteral("book_box"))->currentIndex(),
            dialog->findChild<QComboBox *>(QStringLiteral("chapter_box"))->currentIndex(),
            dialog->findChild<QComboBox *>(QStringLiteral("verse_box"))->currentIndex()};
}

// Walks the whole text once from Genesis 1:1 with one of the arrow buttons and sorts each step's
// time by what the step refilled. Returns the largest step time.
double walk(QList<Book *> &books, const char *button, const char *direction)
{
    auto dialog = std::make_unique<VerseDialog>(&books, 0, 0, 0);
    dialog->show();
    QCoreApplication::processEvents();
    QPushButton *arrow = dialog->findChild<QPushButton *>(QLatin1String(button));

    int total = 0;
    for (const Book *b : std::as_const(books)) {
        for (const Chapter *c : b->chapters)
            total += c->verses.size();
    }

    QVector<double> all, verseSteps, chapterSteps, bookSteps;
    Place before = placeOf(dialog.get());
    Place worst = before;
    double worstMs = 0;
    for (int step = 0; step < total; ++step) {
        const double ms = timed([&] { arrow->click(); });
        const Place now = placeOf(dialog.get());
        all << ms;
        if (now.book != before.book)
            bookSteps << ms;
        else if (now.chapter != before.chapter)
            chapterSteps << ms;
        else
            verseSteps << ms;
        if (ms > worstMs) {
            worstMs = ms;
            worst = now;
        }
        before = now;
    }

    const Place end = placeOf(dialog.get());
    printHeader(qPrintable(QStringLiteral("Whole walk %1, %2 steps, back at (%3, %4, %5)")
                               .arg(QLatin1String(direction))
                               .arg(total)
                               .arg(end.book)
                               .arg(end.chapter)
                               .arg(end.verse)));
    print("every step", all);
    print("within a chapter", verseSteps);
    print("into another chapter (verse refill)", chapterSteps);
    print("into another book (both refills)", bookSteps);
    std::printf("  slowest step landed on book %d, chapter %d, verse %d\n", worst.book,
                worst.chapter, worst.verse);
    return worstMs;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns at every window it shows; that is no news here.
    static const QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (!text.contains(QLatin1String("propagateSizeHints")))
                defaultHandler(type, context, text);
        });
    QApplication app(argc, argv);

    QObject owner;
    QList<Book *> books;
    loadScripture(QStringLiteral("://ASV.xml"), &owner, books);
    if (books.isEmpty()) {
        std::fprintf(stderr, "bench_dialogs: the embedded text gave no books\n");
        return 1;
    }
    std::printf("Reading dialog on the %s platform, %d books\n",
                qPrintable(QGuiApplication::platformName()), int(books.size()));

    // The middle book of the text, its middle chapter, its middle verse.
    const int midBook = books.size() / 2;
    const Book *book = books.at(midBook);
    const int midChapter = book->chapters.size() / 2;
    const int midVerse = book->chapters.at(midChapter)->verses.size() / 2;

    QVector<double> constructing, opening;
    for (int i = 0; i < kOpenings; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto dialog = std::make_unique<VerseDialog>(&books, midBook, midChapter, midVerse);
        constructing << msSince(timer);
        dialog->show();
        QCoreApplication::processEvents();
        opening << msSince(timer);
    }
    printHeader(qPrintable(QStringLiteral("Opening at %1 %2:%3 (position %4, %5, %6)")
                               .arg(book->name, book->chapters.at(midChapter)->number,
                                    book->chapters.at(midChapter)->verses.at(midVerse)->number)
                               .arg(midBook)
                               .arg(midChapter)
                               .arg(midVerse)));
    // The first dialog of the process also loads fonts and styles; it is shown on its own.
    std::printf("  %-34s %7d  %9.3f  %9s  %9s\n", "first: construct, show and paint", 1,
                opening.first(), "", "");
    print("construct", constructing.mid(1));
    print("construct, show and first paint", opening.mid(1));

    const double worstNext = walk(books, "next_button", "with Next");
    const double worstPrev = walk(books, "prev_button", "with Prev");

    // Choosing every book in turn, several rounds; each choice refills both boxes.
    {
        auto dialog = std::make_unique<VerseDialog>(&books, 0, 0, 0);
        dialog->show();
        QCoreApplication::processEvents();
        QComboBox *bookBox = dialog->findChild<QComboBox *>(QStringLiteral("book_box"));
        QVector<double> refills;
        double worstMs = 0;
        int worstBook = 0;
        for (int round = 0; round < kBookRounds; ++round) {
            for (int b = 0; b < books.size(); ++b) {
                // Start each round from the far end so that book 0 is a change as well.
                const int index = (round % 2 == 0) ? (b + 1) % books.size() : books.size() - 1 - b;
                const double ms = timed([&] { bookBox->setCurrentIndex(index); });
                refills << ms;
                if (ms > worstMs) {
                    worstMs = ms;
                    worstBook = index;
                }
            }
        }
        printHeader("Choosing a book (chapter and verse refill)");
        print("every book, 5 rounds", refills);
        std::printf("  slowest: %s, %d chapters\n", qPrintable(books.at(worstBook)->name),
                    int(books.at(worstBook)->chapters.size()));
    }

    const double worstStep = std::max(worstNext, worstPrev);
    std::printf("\nTarget: every step under %.0f ms: %s (slowest step %.3f ms)\n", kFrameMs,
                worstStep < kFrameMs ? "met" : "MISSED", worstStep);
    return 0;
}
