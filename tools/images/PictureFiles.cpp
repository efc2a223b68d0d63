// SPDX-License-Identifier: MIT
#include "PictureFiles.h"

#include "BookIcon.h"
#include "IconFile.h"
#include "Logo.h"
#include "PngBytes.h"
#include "SymbolIcons.h"

#include <QImage>

#include <functional>

namespace {

// Calls draw anew for each size instead of scaling one picture, so a drawing can adapt its detail
// to the size. The order of sizes is the order of images in the file, and encodeIcon limits them
// to 256.
QByteArray iconFile(const std::function<QImage(int)> &draw, std::initializer_list<int> sizes)
{
    QList<QImage> images;
    for (int size : sizes)
        images.append(draw(size));
    return encodeIcon(images);
}

QByteArray symbolFile(const std::function<QImage(int)> &draw)
{
    return iconFile(draw, {32, 24, 16});
}

} // namespace

QList<PictureFile> pictureFiles()
{
    // Everything is drawn and encoded anew on each call, and only held in memory. encodePng
    // returns no bytes when writing fails, so an entry can be empty.
    return {
        {QStringLiteral("main_icon.ico"), iconFile(bookIcon, {256, 128, 96, 64, 48, 32, 24, 16})},
        {QStringLiteral("logo.png"), encodePng(logoImage())},
        {QStringLiteral("Actions-help-about.ico"), symbolFile(aboutIcon)},
        {QStringLiteral("Apps-ktip.ico"), symbolFile(settingsIcon)},
        {QStringLiteral("Actions-edit-delete.ico"), symbolFile(closeIcon)},
        {QStringLiteral("Actions-dialog-close.ico"), symbolFile(quitIcon)},
        {QStringLiteral("Actions-arrow-left.ico"), symbolFile(arrowLeftIcon)},
        {QStringLiteral("Actions-arrow-right.ico"), symbolFile(arrowRightIcon)},
    };
}
