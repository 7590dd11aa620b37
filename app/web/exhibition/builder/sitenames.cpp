/*
 * Builds an exhibition site's file names from the user's file prefix and a 0-based picture or page
 * index, which appears in the name as index + 1. It also holds the fixed lists of image folders
 * and resource folders. Each list is a function-local static, built on the first call and returned
 * by reference on every call after that.
 */
#include "app/web/exhibition/builder/sitenames.h"

namespace zv::exhibition {

QString DisplayPageFileName(const QString& prefix, int pictureIndex, const QString& screenClass, const QString& suffix)
{
    return prefix + QString::number(pictureIndex + 1) + screenClass + suffix + QLatin1String(".html");
}

QString ThumbnailPageFileName(const QString& prefix, int pageIndex)
{
    qsizetype end = prefix.size();
    // Only ASCII digits are stripped; full-width digits stay. For "pic-12", end stops at 4, so
    // page index 2 gives "pic-th3.html". An all-digit prefix leaves end at 0.
    while (end > 0 && prefix.at(end - 1) >= QLatin1Char('0') && prefix.at(end - 1) <= QLatin1Char('9'))
        --end;
    return prefix.left(end) + QLatin1String("th") + QString::number(pageIndex + 1) + QLatin1String(".html");
}

const QList<ImageFolder>& imageFolders()
{
    static const QList<ImageFolder> folders = {
        {QStringLiteral("imageF"), QStringLiteral("F.jpg")},   {QStringLiteral("imageE"), QStringLiteral("E.jpg")},
        {QStringLiteral("imageL"), QStringLiteral("L.jpg")},   {QStringLiteral("imageFE"), QStringLiteral("FE.jpg")},
        {QStringLiteral("imageEE"), QStringLiteral("EE.jpg")}, {QStringLiteral("imageLE"), QStringLiteral("LE.jpg")},
        {QStringLiteral("imageTH"), QStringLiteral("th.jpg")},
    };
    return folders;
}

QString imageFileName(const QString& prefix, int pictureIndex, const QString& ending)
{
    return prefix + QString::number(pictureIndex + 1) + ending;
}

const QStringList& resourceFolders()
{
    static const QStringList folders = {QStringLiteral("css"), QStringLiteral("java"), QStringLiteral("image")};
    return folders;
}

} // namespace zv::exhibition
