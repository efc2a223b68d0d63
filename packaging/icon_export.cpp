// SPDX-License-Identifier: MIT
// Writes the square images of a Windows icon file as hicolor theme PNGs:
//   quillmere_icon_export ICON OUTPUT_DIR NAME SIZE...
// gives OUTPUT_DIR/<size>x<size>/apps/NAME.png for every SIZE. The icon file is the only copy of
// the pictures in the tree; the PNGs exist only in the build folder and the installed system.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QMap>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "quillmere_icon_export: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5)
        return fail(QStringLiteral("usage: quillmere_icon_export ICON OUTPUT_DIR NAME SIZE..."));
    const QString iconPath = arguments.at(1);
    const QDir outputDir(arguments.at(2));
    const QString name = arguments.at(3);

    QImageReader reader(iconPath, "ico");
    const int imageCount = reader.imageCount();
    if (imageCount <= 0)
        return fail(QStringLiteral("%1: %2").arg(iconPath, reader.errorString()));
    QMap<int, QImage> imagesBySize;
    for (int index = 0; index < imageCount; ++index) {
        if (!reader.jumpToImage(index))
            return fail(QStringLiteral("%1: cannot reach image %2").arg(iconPath).arg(index));
        const QImage image = reader.read();
        if (image.isNull())
            return fail(QStringLiteral("%1: %2").arg(iconPath, reader.errorString()));
        // Of two entries of one size, the one with an alpha channel is the one a desktop wants.
        const auto known = imagesBySize.constFind(image.width());
        if (image.width() == image.height()
            && (known == imagesBySize.constEnd()
                || (!known->hasAlphaChannel() && image.hasAlphaChannel())))
            imagesBySize.insert(image.width(), image);
    }

    for (int i = 4; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments.at(i).toInt(&ok);
        if (!ok || size <= 0)
            return fail(QStringLiteral("not a size: %1").arg(arguments.at(i)));
        const auto found = imagesBySize.constFind(size);
        if (found == imagesBySize.constEnd())
            return fail(QStringLiteral("%1 has no %2x%2 image").arg(iconPath).arg(size));

        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!outputDir.mkpath(folder))
            return fail(QStringLiteral("cannot create %1").arg(outputDir.filePath(folder)));
        const QString target =
            outputDir.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!found->convertToFormat(QImage::Format_ARGB32).save(target, "png"))
            return fail(QStringLiteral("cannot write %1").arg(target));
    }
    return 0;
}
