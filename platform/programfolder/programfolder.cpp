/*
 * Locates the program's own files: a share/zendravolist folder one level above the executable's
 * folder when that exists, otherwise the data folder fixed at build time.
 */
#include "platform/programfolder/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zv {

QString programFolderFor(const QString& applicationDir)
{
    if (!applicationDir.isEmpty()) {
        const QString installed = QDir::cleanPath(applicationDir + QStringLiteral("/../share/zendravolist"));
        if (QFileInfo(installed).isDir())
            return installed;
    }
    return QDir::cleanPath(QStringLiteral(ZV_SOURCE_DATA_DIR));
}

QString programFolder()
{
    // With no application object yet, the empty folder skips the installed check and goes straight
    // to the build-time folder.
    return programFolderFor(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

} // namespace zv
