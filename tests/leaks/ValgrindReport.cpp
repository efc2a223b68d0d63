// SPDX-License-Identifier: MIT
#include "ValgrindReport.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Expects the reader on the frame's start tag and leaves it on the end tag. Each branch consumes
// its child whole, so the loop sees only direct children. A missing child leaves its field empty,
// or 0 for the line.
ValgrindFrame readFrame(QXmlStreamReader &xml)
{
    ValgrindFrame frame;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("obj"))
            frame.object = xml.readElementText();
        else if (name == QLatin1String("fn"))
            frame.function = xml.readElementText();
        else if (name == QLatin1String("dir"))
            frame.folder = xml.readElementText();
        else if (name == QLatin1String("file"))
            frame.file = xml.readElementText();
        else if (name == QLatin1String("line"))
            frame.line = xml.readElementText().toInt();
        else
            xml.skipCurrentElement();
    }
    return frame;
}

// Keeps the frames in document order, which isProjectLeak relies on when it walks outwards from
// the allocation.
QList<ValgrindFrame> readStack(QXmlStreamReader &xml)
{
    QList<ValgrindFrame> frames;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("frame"))
            frames << readFrame(xml);
        else
            xml.skipCurrentElement();
    }
    return frames;
}

// Leak records wrap their text and byte count in this element, while other errors carry a plain
// "what". Both end up in error.what.
void readWhat(QXmlStreamReader &xml, ValgrindError &error)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("text"))
            error.what = xml.readElementText();
        else if (xml.name() == QLatin1String("leakedbytes"))
            error.leakedBytes = xml.readElementText().toLongLong();
        else
            xml.skipCurrentElement();
    }
}

// Input that breaks off here just ends the loop; readValgrindReport notices it afterwards through
// the reader's error state.
ValgrindError readError(QXmlStreamReader &xml)
{
    ValgrindError error;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("kind"))
            error.kind = xml.readElementText();
        else if (name == QLatin1String("what"))
            error.what = xml.readElementText();
        else if (name == QLatin1String("xwhat"))
            readWhat(xml, error);
        else if (name == QLatin1String("stack"))
            error.stacks << readStack(xml);
        else
            xml.skipCurrentElement();
    }
    return error;
}

bool liesIn(const QString &path, const QStringList &folders)
{
    // Frames without debug information have no folder.
    if (path.isEmpty())
        return false;
    for (const QString &folder : folders) {
        // The added slash keeps "/src/quillmere-old" out of "/src/quillmere" while
        // "/src/quillmere/ui" still matches. Folders must therefore come without a trailing slash.
        if (path == folder || path.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool isAllocatorFrame(const ValgrindFrame &frame)
{
    static const QRegularExpression allocator(QStringLiteral(
        "^(malloc|calloc|realloc|reallocarray|memalign|posix_memalign|aligned_alloc|valloc|"
        "strdup|strndup|operator new(\\[\\])?\\(.*\\))$"));
    // Memcheck's preloaded replacements are recognised by their object, even without a function
    // name. The pattern covers allocators that live elsewhere, such as a C library's strdup.
    return frame.object.contains(QLatin1String("/vgpreload_"))
        || allocator.match(frame.function).hasMatch();
}

// A library's constructor allocates on behalf of whoever constructs the object: the private
// data of a QObject belongs to the code that made the object. (A lost QObject and its private
// data point to each other, and memcheck may name either as the lost block.)
bool isConstructorFrame(const ValgrindFrame &frame)
{
    // The back-reference demands the class name twice: "QObject::QObject(QObject*)" matches,
    // "QObject::~QObject()" does not because of the tilde. Template arguments may stand between
    // the two, as in "A<int>::A(".
    static const QRegularExpression constructor(QStringLiteral("(?:^|::)(\\w+)(?:<.*>)?::\\1\\("));
    return constructor.match(frame.function).hasMatch();
}

} // namespace

ValgrindReport readValgrindReport(const QByteArray &bytes)
{
    ValgrindReport report;
    QXmlStreamReader xml(bytes);
    // Empty input and plain text already stop here, since neither yields a root element.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("valgrindoutput")) {
        report.problem = QStringLiteral("not valgrind's XML output");
        return report;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("error"))
            report.errors << readError(xml);
        else
            xml.skipCurrentElement();
    }
    // The loop ends the same way at the closing root tag and at broken XML, so only this check
    // tells them apart. Errors read so far stay in the report, but complete remains false.
    if (xml.hasError()) {
        report.problem = QStringLiteral("the output breaks off: %1").arg(xml.errorString());
        return report;
    }
    report.complete = true;
    return report;
}

bool isProjectFrame(const ValgrindFrame &frame, const QStringList &projectFolders)
{
    // The object also catches library templates compiled into the project's binary, whose source
    // folder is the library's.
    return liesIn(frame.object, projectFolders) || liesIn(frame.folder, projectFolders);
}

bool isProjectLeak(const ValgrindError &error, const QStringList &projectFolders)
{
    if (error.kind != QLatin1String("Leak_DefinitelyLost") || error.stacks.isEmpty())
        return false;
    for (const ValgrindFrame &frame : error.stacks.first()) {
        // Tested before the skipping below, so that a constructor of the project's own counts as
        // the project's.
        if (isProjectFrame(frame, projectFolders))
            return true;
        // Any other library function means the library allocated for itself, and the search stops
        // although main would follow.
        if (!isAllocatorFrame(frame) && !isConstructorFrame(frame))
            return false;
    }
    // Reached when the stack holds nothing but allocators and constructors, or no frames.
    return false;
}

bool isProjectMemoryError(const ValgrindError &error, const QStringList &projectFolders)
{
    // Covers each leak kind, so a possibly lost block counts neither here nor in isProjectLeak.
    if (error.kind.startsWith(QLatin1String("Leak_")))
        return false;
    // Every stack is searched: a library may read a block that the project freed.
    for (const QList<ValgrindFrame> &stack : error.stacks) {
        for (const ValgrindFrame &frame : stack) {
            if (isProjectFrame(frame, projectFolders))
                return true;
        }
    }
    return false;
}

QString describe(const ValgrindError &error, int maximumFrames)
{
    QString text = error.kind + QStringLiteral(": ") + error.what;
    if (error.stacks.isEmpty())
        return text;
    const QList<ValgrindFrame> &stack = error.stacks.first();
    for (int i = 0; i < stack.size() && i < maximumFrames; ++i) {
        const ValgrindFrame &frame = stack.at(i);
        // Passing both texts in one arg() call keeps a "%1" inside a function name from being
        // replaced in turn.
        text +=
            QStringLiteral("\n    %1 (%2)")
                .arg(
                    frame.function.isEmpty() ? QStringLiteral("???") : frame.function,
                    frame.file.isEmpty()
                        ? frame.object
                        : QStringLiteral("%1/%2:%3").arg(frame.folder, frame.file).arg(frame.line));
    }
    return text;
}
