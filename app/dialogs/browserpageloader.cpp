#include "app/dialogs/browserpage.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace zv {

namespace {

// Where the plug-in lies: with the program's other libraries when installed; for a program
// of the build tree (the program, its tests and previews), where it was built.
QStringList pluginCandidates()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QStringList candidates;
    if (!program.isEmpty())
        candidates << QFileInfo(program).dir().filePath(QStringLiteral(ZV_WEBPAGE_FROM_BINDIR));
    if (program.startsWith(QStringLiteral(ZV_BUILD_ROOT "/")))
        candidates << QStringLiteral(ZV_WEBPAGE_BUILT);
    return candidates;
}

} // namespace

MakeBrowserPage browserPageMaker(QString* failure)
{
    // Loaded once; the library stays for the rest of the process.
    static MakeBrowserPage maker = nullptr;
    static QString reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        QStringList failures;
        for (const QString& path : pluginCandidates()) {
            if (!QFileInfo::exists(path))
                continue;
            QLibrary library(path);
            maker = reinterpret_cast<MakeBrowserPage>(library.resolve(kMakeBrowserPageSymbol));
            if (maker)
                break;
            failures << library.errorString();
        }
        if (!maker)
            reason = failures.isEmpty() ? QStringLiteral("libzv_webpage.so is not installed") : failures.join(u"; ");
    }
    if (!maker && failure)
        *failure = reason;
    return maker;
}

} // namespace zv
