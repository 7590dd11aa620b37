#include "app/foundation/makerfiles.h"

#include "control/base/pathhelpers.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"

#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {

// Larger than any list of 300 entries with their longest texts: a bigger file is not ours.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

bool foldersFound(const MakerFolders& folders)
{
    return QFileInfo(folders.WorkFolder).isDir() && QFileInfo(folders.InfoFolder).isDir();
}

} // namespace

std::optional<QByteArray> ReadMakerFileBody(const MakerFolders& folders, const QString& path)
{
    if (!foldersFound(folders) || orvi::SafeDir(path, Attr::Hidden | Attr::ReadOnly).isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < orvi::kSignatureLength ||
        !orvi::signatureMatches(QString::fromLatin1(bytes.left(orvi::kSignatureLength))))
        return std::nullopt;
    return bytes.mid(orvi::kSignatureLength);
}

bool WriteMakerFile(const MakerFolders& folders, const QString& path, const orvi::RecordWriter& body, QString* why)
{
    auto failed = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!foldersFound(folders))
        return failed(QStringLiteral("作業フォルダーが見つかりません。") + QStringLiteral("\r\n") + folders.InfoFolder);
    if (!body.ok())
        return failed(QStringLiteral("保存できない文字が含まれているか、長すぎる文字列があります。"));
    if (!writeFileAtomically(path, orvi::signatureBytes() + body.data()))
        return failed(lastWriteFailure());
    return true;
}

} // namespace zv
