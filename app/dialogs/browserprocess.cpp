#include "app/dialogs/browserprocess.h"

#include "platform/prompt/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace zv {

namespace {

QString cannotStartText()
{
    return QStringLiteral("ページを表示するブラウザを起動できません。");
}

} // namespace

QString BrowserProcess::helperPath()
{
    const QString name = QStringLiteral("zv-browser");
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QStringList candidates;
    if (!program.isEmpty()) {
        const QDir dir = QFileInfo(program).dir();
        candidates << dir.filePath(QStringLiteral("../libexec/zendravolist/") + name);
    }
    candidates << QStringLiteral(ZV_BROWSER_HELPER_INSTALLED);
    if (program.startsWith(QStringLiteral(ZV_BUILD_ROOT "/")))
        candidates << QStringLiteral(ZV_BROWSER_HELPER_BUILT);
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

bool BrowserProcess::canStart()
{
    // Without its own helper program the engine ends the process at the first page.
    const QString set = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    const QString engine = !set.isEmpty() ? set
                                          : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                                                QStringLiteral("/QtWebEngineProcess");
    if (!helperPath().isEmpty() && QFileInfo(engine).isExecutable())
        return true;
    msgBox(cannotStartText(), MsgButtons::OK, QStringLiteral("Zendravolist"), MsgIcon::Exclamation);
    return false;
}

BrowserProcess::BrowserProcess(QObject* owner) : QObject(owner), m_process(new QProcess(this))
{
    setObjectName(QStringLiteral("BrowserProcess"));
    connect(m_process, &QProcess::readyReadStandardOutput, this, &BrowserProcess::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        // The reason of a failed start is short; the engine's chatter is not kept.
        m_errors = (m_errors + m_process->readAllStandardError()).right(4096);
    });
    connect(m_process, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { helperEnded(code, status == QProcess::CrashExit); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            helperEnded(-1, false);
    });
}

BrowserProcess::~BrowserProcess()
{
    // The program's end closes its browser windows too.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

BrowserProcess* BrowserProcess::open(const BrowserRequest& request, QObject* owner)
{
    auto* browser = new BrowserProcess(owner);
    const QStringList arguments{request.BrowserURL,
                                request.BrowserToolsShown ? QStringLiteral("1") : QStringLiteral("0"),
                                QString::number(request.BrowserWidth),
                                QString::number(request.BrowserHeight),
                                QString::number(request.BrowserLeft),
                                QString::number(request.BrowserTop)};
    // The browser ends with the program, also when the program is killed: its engine's
    // processes then end with it as they do when it is closed.
    const pid_t program = ::getpid();
    browser->m_process->setChildProcessModifier([program] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The program ended before the signal was asked for.
        if (::getppid() != program)
            ::_exit(1);
    });
    browser->m_process->start(helperPath(), arguments, QIODevice::ReadOnly);
    return browser;
}

qint64 BrowserProcess::processId() const
{
    return m_process->processId();
}

void BrowserProcess::close()
{
    if (m_process->state() != QProcess::NotRunning)
        m_process->terminate();
}

void BrowserProcess::readOutput()
{
    m_pending += m_process->readAllStandardOutput();
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (line == "shown")
            m_shown = true;
        else if (line.startsWith("page "))
            m_page = QString::fromUtf8(line.mid(5));
    }
    // Nothing but these lines is ever said; a helper that says more is not ours to buffer.
    if (m_pending.size() > 65536)
        m_pending.clear();
}

void BrowserProcess::helperEnded(int code, bool crashed)
{
    if (m_ended)
        return;
    m_ended = true;
    // A browser whose window never came says why; one the user closed, or whose page ended,
    // has said what it had to in its own window.
    if (!m_shown) {
        QString why = QString::fromUtf8(m_errors).trimmed().section(QLatin1Char('\n'), -1);
        if (code == -1)
            why = QStringLiteral("ブラウザのプログラムを実行できません");
        else if (crashed)
            why = QStringLiteral("ブラウザが途中で異常終了しました");
        else if (code == kEngineMissing)
            why = QStringLiteral("ページを表示するエンジンの補助プログラムがインストールされていません");
        msgBox(cannotStartText() + (why.isEmpty() ? QString() : QStringLiteral("\r\n\r\n(") + why + QLatin1Char(')')),
               MsgButtons::OK, QStringLiteral("Zendravolist"), MsgIcon::Exclamation);
    }
    deleteLater();
}

} // namespace zv
