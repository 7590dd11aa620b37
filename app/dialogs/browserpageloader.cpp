#include "app/dialogs/browserpage.h"

#include "app/foundation/paralleljobs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

// Qt GUI's own (exported, declared in its private headers): the OpenGL context every context
// of the process shares with, which the web engine draws through.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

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

namespace {

// Loaded once; the library stays for the rest of the process.
MakeBrowserPage g_maker = nullptr;
bool g_tried = false;

} // namespace

void useBrowserPageMaker(MakeBrowserPage maker)
{
    g_maker = maker;
    g_tried = true;
}

MakeBrowserPage browserPageMaker(QString* failure)
{
    MakeBrowserPage& maker = g_maker;
    bool& tried = g_tried;
    static QString reason;
    if (!tried) {
        tried = true;
        // The engine wants a shared OpenGL context. Asked for before the application exists
        // (Qt::AA_ShareOpenGLContexts), it would load the OpenGL driver at every start; the
        // program draws nothing else with OpenGL, so it is made here, before the engine.
        static bool withoutOpenGL = false;
        if (!qt_gl_global_share_context()) {
            auto* shared = new QOpenGLContext(QCoreApplication::instance());
            // On a display without OpenGL the engine crashes at its first page. The offscreen
            // platform has no context either, but there the engine draws in software.
            withoutOpenGL = !shared->create() && QGuiApplication::platformName() != QLatin1String("offscreen");
            qt_gl_set_global_share_context(shared);
        }
        QStringList failures;
        const QStringList candidates = withoutOpenGL ? QStringList() : pluginCandidates();
        // The engine's libraries take the better part of a second to load: a thread of the
        // jobs loads them while the window that asked paints.
        const bool looked = runWindowJobs(1, [&](int) {
                                for (const QString& path : candidates) {
                                    if (!QFileInfo::exists(path))
                                        continue;
                                    QLibrary library(path);
                                    maker = reinterpret_cast<MakeBrowserPage>(library.resolve(kMakeBrowserPageSymbol));
                                    if (maker)
                                        break;
                                    failures << library.errorString();
                                }
                                return true;
                            }).value(0);
        // Not looked for as the program ends: a later page looks again.
        if (!looked) {
            tried = false;
            if (failure)
                *failure = QStringLiteral("the program is ending");
            return nullptr;
        }
        if (withoutOpenGL)
            reason = QStringLiteral("OpenGL is not available on this display");
        else if (!maker)
            reason = failures.isEmpty() ? QStringLiteral("libzv_webpage.so is not installed") : failures.join(u"; ");
    }
    if (!maker && failure)
        *failure = reason;
    return maker;
}

} // namespace zv
