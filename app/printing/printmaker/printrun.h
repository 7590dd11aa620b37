#pragma once
// The print run's texts and its reading of the pages to print ("1-3,5,7,12"), and the
// explanations of the print maker's pages. Widget-free.

#include "platform/printing/pdfnotice.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zv {

// Sets the flags (sheets from 1 in the answer, 0-based flags) of the answer; the first error
// ends the reading and is returned ("数値を入力したください。", "指定ページが範囲外です。"),
// an empty text when the answer was read.
QString ParsePageInput(const QString& answer, int sheetN, std::vector<bool>& flags);

QString PrintConfirmText();
QString PageInputPrompt(int sheetN);
QString PageConfirmText(const std::vector<bool>& flags);
// The box after a run: the sheets that failed and why; empty when none failed.
QString FailedSheetsText(const std::vector<int>& failedSheets, const QString& reason);
// The one box after a run: the failed sheets, then where the PDF files went.
QString PrintRunReport(const std::vector<int>& failedSheets, const QString& reason, const QStringList& pdfFiles);

enum class PrintMakerPage { List, Settings, Preview };
QString HelpTitle(PrintMakerPage page);
QString HelpText(PrintMakerPage page);

QString BorderlessExplanation();

} // namespace zv
