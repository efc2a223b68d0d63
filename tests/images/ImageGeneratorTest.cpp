// SPDX-License-Identifier: MIT
// The committed pictures are exactly what the generator draws: it runs here into fresh folders
// and each file must match the committed one byte for byte. A second run turns off Qt's newer
// SIMD routines, as on an older CPU: Qt's blending and smooth scaling round differently there,
// and the generator must not depend on them.

#include "support/FileBytes.h"

#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QStringList pictureNames{
    QStringLiteral("Actions-arrow-left.ico"),
    QStringLiteral("Actions-arrow-right.ico"),
    QStringLiteral("Actions-dialog-close.ico"),
    QStringLiteral("Actions-edit-delete.ico"),
    QStringLiteral("Actions-help-about.ico"),
    QStringLiteral("Apps-ktip.ico"),
    QStringLiteral("logo.png"),
    QStringLiteral("main_icon.ico"),
};

} // namespace

class ImageGeneratorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesExactlyThePictures();
    void matchesCommittedFile_data();
    void matchesCommittedFile();
    void refusesMissingFolderArgument();

private:
    QTemporaryDir work;
    QString output; // as this machine draws it
    QString oldCpu; // with the SIMD extensions beyond SSE2 disabled
};

namespace {

bool generate(const QString &folder, const QProcessEnvironment &environment)
{
    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedChannels);
    generator.setProcessEnvironment(environment);
    generator.start(QStringLiteral(QUILLMERE_IMAGES_GENERATOR), {folder});
    return generator.waitForFinished(300000) && generator.exitStatus() == QProcess::NormalExit
        && generator.exitCode() == 0;
}

} // namespace

void ImageGeneratorTest::initTestCase()
{
    QVERIFY(work.isValid());
    // Not there yet: the generator makes the folder.
    output = work.filePath(QStringLiteral("images"));
    oldCpu = work.filePath(QStringLiteral("images-old-cpu"));

    QVERIFY(generate(output, QProcessEnvironment::systemEnvironment()));
    QProcessEnvironment withoutSimd = QProcessEnvironment::systemEnvironment();
    withoutSimd.insert(QStringLiteral("QT_NO_CPU_FEATURE"),
                       QStringLiteral("avx512f avx512bw avx2 avx sse4.2 sse4.1 ssse3 sse3"));
    QVERIFY(generate(oldCpu, withoutSimd));
}

void ImageGeneratorTest::writesExactlyThePictures()
{
    QCOMPARE(QDir(output).entryList(QDir::Files, QDir::Name), pictureNames);
}

void ImageGeneratorTest::matchesCommittedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onOldCpu");
    for (const QString &name : pictureNames) {
        QTest::newRow(qPrintable(name)) << name << false;
        QTest::newRow(qPrintable(name + " without SIMD")) << name << true;
    }
}

void ImageGeneratorTest::matchesCommittedFile()
{
    QFETCH(QString, name);
    QFETCH(bool, onOldCpu);

    const QByteArray committed = fileBytes(QStringLiteral(QUILLMERE_IMAGES_FOLDER "/") + name);
    const QByteArray generated = fileBytes(QDir(onOldCpu ? oldCpu : output).filePath(name));
    QVERIFY(!committed.isEmpty());
    if (generated != committed) {
        int at = 0;
        while (at < generated.size() && at < committed.size()
               && generated.at(at) == committed.at(at))
            ++at;
        // After a deliberate change to a drawing: quillmere_images resources/images
        QFAIL(qPrintable(
            QStringLiteral("%1 differs from byte %2 on (generated %3 bytes, committed %4)")
                .arg(name)
                .arg(at)
                .arg(generated.size())
                .arg(committed.size())));
    }
}

void ImageGeneratorTest::refusesMissingFolderArgument()
{
    QProcess generator;
    generator.setWorkingDirectory(work.path());
    generator.start(QStringLiteral(QUILLMERE_IMAGES_GENERATOR), QStringList());
    QVERIFY(generator.waitForFinished(300000));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 2); // the usage error, not a crash or a sanitizer's abort
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(ImageGeneratorTest)
#include "ImageGeneratorTest.moc"
