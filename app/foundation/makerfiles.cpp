/*
 * Reads and writes the information files of the print and page makers. Each file is a fixed
 * signature followed by record bytes. A read checks both folders, the path, the size and the
 * signature, then returns only the bytes after the signature. A write puts the signature before
 * the body and hands the whole to writeFileAtomically. A failed WriteMakerFile leaves its reason
 * in a per-thread slot, where MakerSaveReport::note later picks it up, so note must run on the
 * thread that wrote. MakerFileWriteOf captures a file's bytes at one moment so that
 * WriteMakerFileBytes can write them later.
 */
#include "app/foundation/makerfiles.h"

#include "control/base/pathhelpers.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {

// Larger than any list of 300 entries with their longest texts: a bigger file is not ours.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

// Only failWith sets this, and only WriteMakerFile calls failWith, so WriteMakerFileBytes failures
// never reach LastMakerWriteFailure.
thread_local QString t_lastFailure;

// A missing work or information folder stops both reading and writing.
bool foldersFound(const MakerFolders& folders)
{
    return QFileInfo(folders.WorkFolder).isDir() && QFileInfo(folders.InfoFolder).isDir();
}

bool failWith(const QString& reason)
{
    t_lastFailure = reason;
    return false;
}

} // namespace

std::optional<QByteArray> ReadMakerFileBody(const MakerFolders& folders, const QString& path)
{
    // The path must also get a non-empty answer from orvi::SafeDir with Hidden and ReadOnly before
    // the file is opened.
    if (!foldersFound(folders) || orvi::SafeDir(path, Attr::Hidden | Attr::ReadOnly).isEmpty())
        return std::nullopt;
    QFile file(path);
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The first kSignatureLength bytes are compared as Latin-1 text. A file of exactly that length
    // passes and yields an empty body rather than nothing.
    if (bytes.size() < orvi::kSignatureLength ||
        !orvi::signatureMatches(QString::fromLatin1(bytes.left(orvi::kSignatureLength))))
        return std::nullopt;
    return bytes.mid(orvi::kSignatureLength);
}

bool WriteMakerFile(const MakerFolders& folders, const QString& path, const orvi::RecordWriter& body, QString* why)
{
    // Sets *why only when the caller gave a pointer, and always records the reason for
    // LastMakerWriteFailure.
    auto failed = [why](const QString& reason) {
        if (why)
            *why = reason;
        return failWith(reason);
    };
    if (!foldersFound(folders))
        return failed(QStringLiteral("作業フォルダーが見つかりません。") + QStringLiteral("\r\n") + folders.InfoFolder);
    if (!body.ok())
        return failed(QStringLiteral("保存できない文字が含まれているか、長すぎる文字列があります。"));
    // The signature goes before the body, so ReadMakerFileBody can strip it again.
    if (!writeFileAtomically(path, orvi::signatureBytes() + body.data()))
        return failed(lastWriteFailure());
    return true;
}

bool AskCloseWithoutSaving(const QString& maker, const QString& folder, const QString& why)
{
    return msgBox(maker + QStringLiteral("の情報を保存できませんでした。") + kCrLf + folder + kCrLf + kCrLf + why +
                      kCrLf + kCrLf + QStringLiteral("保存せずに閉じますか？"),
                  MsgButtons::YesNo, maker, MsgIcon::Exclamation, 2) == MsgResult::Yes;
}

QString LastMakerWriteFailure()
{
    return t_lastFailure;
}

MakerSaveReport::MakerSaveReport(QString title) : m_title(std::move(title)) {}

// Success removes what from both lists, so a later failure of the same file is told again. Failure
// adds what only once and takes the reason from this thread's last WriteMakerFile failure.
bool MakerSaveReport::note(bool ok, const QString& what)
{
    if (ok) {
        m_told.removeAll(what);
        m_failed.removeAll(what);
        return true;
    }
    if (!m_failed.contains(what))
        m_failed << what;
    m_reason = LastMakerWriteFailure();
    return false;
}

// The reason arrives with the call because the per-thread slot of the writing thread is not
// visible from here.
void MakerSaveReport::noteFailure(const QString& what, const QString& why)
{
    if (!m_failed.contains(what))
        m_failed << what;
    m_reason = why;
}

// Outside a close, only failures not told before are named. At a close, every pending failure is
// named again. Example: failed {A, B}, told {A}, not closing: the box names B, and told becomes
// {A, B}. One reason, the last one noted, is shown for all the named files.
void MakerSaveReport::tell(bool closing)
{
    QStringList news;
    for (const QString& what : std::as_const(m_failed))
        if (closing || !m_told.contains(what))
            news << what;
    // Cleared even when nothing is new, so the next tell sees only failures noted after this one.
    m_failed.clear();
    if (news.isEmpty())
        return;
    for (const QString& what : std::as_const(news))
        if (!m_told.contains(what))
            m_told << what;
    QString text = QStringLiteral("次の情報を保存できませんでした。") + QStringLiteral("\r\n");
    for (const QString& what : std::as_const(news))
        text += QStringLiteral("\r\n  ") + what;
    if (!m_reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + m_reason;
    if (!closing)
        text += QStringLiteral("\r\n\r\n") + QStringLiteral("変更した内容は、次の保存と終了の時に改めて保存します。");
    msgBox(text, MsgButtons::OK, m_title, MsgIcon::Exclamation);
}

MakerFileWrite MakerFileWriteOf(const MakerFolders& folders, const QString& path, const QString& what,
                                const orvi::RecordWriter& body)
{
    // The signature flag defaults to true. On a refusal the body stays empty.
    MakerFileWrite file{folders, path, what, {}, {}, true};
    if (body.ok())
        file.body = body.data();
    else
        file.refusal = QStringLiteral("保存できない文字が含まれているか、長すぎる文字列があります。");
    return file;
}

bool WriteMakerFileBytes(const MakerFileWrite& file, QString* why)
{
    // A refused body is reported before any folder check or disk access.
    if (!file.refusal.isEmpty()) {
        *why = file.refusal;
        return false;
    }
    if (!QFileInfo(file.folders.WorkFolder).isDir() || !QFileInfo(file.folders.InfoFolder).isDir()) {
        *why = QStringLiteral("作業フォルダーが見つかりません。") + QStringLiteral("\r\n") + file.folders.InfoFolder;
        return false;
    }
    // With the signature flag false, the body is written exactly as it is.
    if (!writeFileAtomically(file.path, file.signature ? orvi::signatureBytes() + file.body : file.body)) {
        *why = lastWriteFailure();
        return false;
    }
    return true;
}

} // namespace zv
