/*
 * Builds the messages shown after printing: the folders holding PDF files that documents became,
 * with their count, or a failure text with the control's reason. TellPrintOutcome reads lastError
 * and lastOutputFile from a PrintControl whose endDoc has just run, and shows the PDF notice
 * through TellPdfFiles.
 */
#include "platform/printing/pdfnotice.h"

#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

QString PdfFilesText(const QStringList& files)
{
    if (files.isEmpty())
        return {};
    // Folders are deduplicated in the order first met. The count below is the number of files, so
    // three files in two folders list two folders and count 3.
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
    // Lines are joined with CR LF for the message box.
    return l.join(QStringLiteral("\r\n"));
}

bool TellPdfFiles(const QStringList& files, const QString& title)
{
    if (files.isEmpty())
        return false;
    msgBox(PdfFilesText(files), MsgButtons::OK, title);
    return true;
}

bool TellPrintOutcome(const PrintControl& control, bool printed, const QString& failureText, const QString& title)
{
    if (!printed) {
        const QString reason = control.lastError();
        // The system's reason follows the failure text after a blank line, and only when the
        // control recorded one.
        msgBox(reason.isEmpty() ? failureText : failureText + QStringLiteral("\r\n\r\n") + reason, MsgButtons::OK,
               title);
    } else if (!control.lastOutputFile().isEmpty()) {
        TellPdfFiles({control.lastOutputFile()}, title);
    }
    return printed;
}

} // namespace zv
