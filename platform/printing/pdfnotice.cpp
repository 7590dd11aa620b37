#include "platform/printing/pdfnotice.h"

#include "platform/prompt/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

QString PdfFilesText(const QStringList& files)
{
    if (files.isEmpty())
        return {};
    QStringList folders;
    for (const QString& f : files) {
        const QString folder = QFileInfo(f).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    QStringList l{QStringLiteral("印刷した用紙はPDFファイルとして次のフォルダに保存しました。"), QString()};
    for (const QString& folder : folders)
        l << QStringLiteral("  ") + QDir::toNativeSeparators(folder);
    l << QString() << QStringLiteral("ファイル数 : ") + QString::number(files.size());
    return l.join(QStringLiteral("\r\n"));
}

bool TellPdfFiles(const QStringList& files, const QString& title)
{
    if (files.isEmpty())
        return false;
    msgBox(PdfFilesText(files), MsgButtons::OK, title);
    return true;
}

} // namespace zv
