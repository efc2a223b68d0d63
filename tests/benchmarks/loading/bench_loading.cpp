// SPDX-License-Identifier: MIT
// Times the loading of the scripture text against a bare parse of the same document, checks that
// the cost grows linearly with the document's size, and measures the heap the model takes.
//
//     bench_loading [document]       (default: the embedded text, "://ASV.xml")
//
// The program loads the text once, into a fresh process. So every sample here runs in a child
// forked from the same clean state: no sample inherits a heap that an earlier one fragmented or
// left faulted in, and none pays for tearing down an earlier model.

#include "tests/benchmarks/Median.h"
#include "tests/support/FileBytes.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/ScriptureReading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int repetitions = 25;

struct Sample
{
    double wallMs = NAN;
    double cpuMs = NAN;
    double heapMb = NAN;
    int books = 0;
    int chapters = 0;
    int verses = 0;
    long long tokens = 0;
};

double cpuNowMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1e6;
}

// Runs `work` in a forked child and hands back the sample it filled in.
template<typename Work>
Sample inChild(Work work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return Sample();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Sample sample = work();
        const bool written = write(channel[1], &sample, sizeof sample) == sizeof sample;
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    Sample sample;
    if (child < 0 || read(channel[0], &sample, sizeof sample) != sizeof sample)
        sample = Sample();
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return sample;
}

template<typename Work>
Sample timed(Work work)
{
    Sample sample;
    QElapsedTimer wall;
    const double cpuStart = cpuNowMs();
    wall.start();
    work(sample);
    sample.wallMs = wall.nsecsElapsed() / 1e6;
    sample.cpuMs = cpuNowMs() - cpuStart;
    return sample;
}

// The loader's own read, decode and token loop, with nothing built.
Sample bareParse(const QString &path)
{
    return timed([&](Sample &sample) {
        QFile file(path);
        QXmlStreamReader xml(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                            : QString());
        xml.readNext();
        while (!xml.atEnd()) {
            ++sample.tokens;
            xml.readNext();
        }
    });
}

// As the loader, or, when `asStartUp`, as start-up reads the text: on a worker, through a device
// over the bytes, while this thread builds the model.
Sample load(const QString &path, bool asStartUp = false)
{
    QObject parent;
    QList<Book *> books;
    const double heapBefore = heapInUseMb();
    Sample sample = timed([&](Sample &) {
        if (asStartUp)
            ScriptureReading(path).buildInto(&parent, books);
        else
            loadScripture(path, &parent, books);
    });
    sample.heapMb = heapInUseMb() - heapBefore;
    sample.books = books.size();
    for (const Book *book : books) {
        sample.chapters += book->chapters.size();
        for (const Chapter *chapter : book->chapters)
            sample.verses += chapter->verses.size();
    }
    return sample;
}

// The document with its books repeated `times` times.
QByteArray repeatedBooks(const QByteArray &document, int times)
{
    const int firstBook = document.indexOf("<BOOK");
    const int bibleEnd = document.lastIndexOf("</BIBLE>");
    if (firstBook < 0 || bibleEnd < firstBook)
        return document;
    const int bodyStart = document.lastIndexOf('\n', firstBook) + 1;
    const QByteArray body = document.mid(bodyStart, bibleEnd - bodyStart);
    return document.left(bodyStart) + body.repeated(times) + document.mid(bibleEnd);
}

bool writeRepeated(const QString &source, const QStringList &targets, const int multiples[])
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray document = input.readAll();
    for (int i = 0; i < targets.size(); ++i) {
        if (!writeFileBytes(targets.at(i), repeatedBooks(document, multiples[i])))
            return false;
    }
    return true;
}

double medianOf(const std::vector<Sample> &samples, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample &sample : samples)
        values.push_back(sample.*field);
    return median(values);
}

// The median of the ratios within each round: the two figures of a round were taken moments
// apart, so a slow spell of the machine shows in both and cancels out.
double pairedRatio(const std::vector<Sample> &top, const std::vector<Sample> &bottom,
                   double Sample::*field)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < top.size() && i < bottom.size(); ++i)
        ratios.push_back(top[i].*field / bottom[i].*field);
    return median(ratios);
}

double best(const std::vector<Sample> &samples)
{
    double fastest = INFINITY;
    for (const Sample &sample : samples)
        fastest = std::min(fastest, sample.wallMs);
    return fastest;
}

void printTimes(const char *label, const std::vector<Sample> &samples)
{
    std::printf("%-14s %8.1f ms  %8.1f ms  %8.1f ms\n", label, medianOf(samples, &Sample::wallMs),
                best(samples), medianOf(samples, &Sample::cpuMs));
}

void printRatio(const char *label, const std::vector<Sample> &top,
                const std::vector<Sample> &bottom, const char *target)
{
    std::printf("%-14s %8.2f     %8.2f     %8.2f     (target %s)\n", label,
                pairedRatio(top, bottom, &Sample::wallMs), best(top) / best(bottom),
                pairedRatio(top, bottom, &Sample::cpuMs), target);
}

// Stay on one processor, so that no sample pays for moving between caches.
void pinToCurrentProcessor()
{
    const int processor = sched_getcpu();
    if (processor < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    sched_setaffinity(0, sizeof set, &set);
}

} // namespace

int main(int argc, char *argv[])
{
    // The program loads under a QApplication, which routes the child events of every new object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString source = arguments.size() > 1 ? arguments.at(1) : QStringLiteral("://ASV.xml");
    if (!QFile::exists(source)) {
        std::fprintf(stderr, "no document at %s\n", qPrintable(source));
        return 1;
    }

    pinToCurrentProcessor();

    QTemporaryDir folder;
    const int multiples[] = {1, 2, 4};
    const QStringList copies = {folder.filePath(QStringLiteral("text-1x.xml")),
                                folder.filePath(QStringLiteral("text-2x.xml")),
                                folder.filePath(QStringLiteral("text-4x.xml"))};
    // Built in a child as well, so that this process never holds and frees the large buffers.
    const Sample written = inChild([&] {
        Sample result;
        result.books = writeRepeated(source, copies, multiples) ? 1 : 0;
        return result;
    });
    if (written.books != 1) {
        std::fprintf(stderr, "cannot write the repeated documents to %s\n",
                     qPrintable(folder.path()));
        return 1;
    }

    // Interleaved, so that a drift of the machine touches every figure alike.
    std::vector<Sample> bare, loads, startUpReads, scaled[3];
    for (int round = 0; round < repetitions; ++round) {
        bare.push_back(inChild([&] { return bareParse(source); }));
        loads.push_back(inChild([&] { return load(source); }));
        startUpReads.push_back(inChild([&] { return load(source, true); }));
        for (int i = 0; i < 3; ++i)
            scaled[i].push_back(inChild([&] { return load(copies.at(i)); }));
    }

    const Sample &model = loads.front();
    std::printf("document       %s, %lld tokens\n", qPrintable(source), bare.front().tokens);
    std::printf("model          %d books, %d chapters, %d verses\n", model.books, model.chapters,
                model.verses);
    std::printf("%d rounds, each run in a fresh child process. A ratio under \"median\" is the\n"
                "median of the ratios within each round; under \"best\", best over best.\n",
                repetitions);
    std::printf("%-14s %11s  %11s  %11s\n", "", "median", "best", "cpu median");
    printTimes("bare pass", bare);
    printTimes("load", loads);
    printRatio("load / bare", loads, bare, "<= 1.25");
    printTimes("start-up read", startUpReads);
    printTimes("load 1x", scaled[0]);
    printTimes("load 2x", scaled[1]);
    printTimes("load 4x", scaled[2]);
    printRatio("4x / 1x", scaled[2], scaled[0], "<= 4.40");
    const double heapMb = medianOf(loads, &Sample::heapMb);
    std::printf("%-14s %8.1f MB     (%.1f MiB; target <= 18 MB)\n", "model heap", heapMb,
                heapMb * 1e6 / (1024.0 * 1024.0));
    return 0;
}
