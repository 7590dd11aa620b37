#pragma once
// What the user is told when printed documents became PDF files instead of paper (no
// printer on the system, or a file chosen in the print dialog): the folders they are in
// and how many. Every print path of the program tells it with these, in the same words.

#include <QString>
#include <QStringList>

namespace zv {

class PrintControl;

// The text of the box; empty when files is empty.
QString PdfFilesText(const QStringList& files);
// Shows the box (under title) when files is not empty; true when it did.
bool TellPdfFiles(const QStringList& files, const QString& title);
// After one document was sent through control (printed: what endDoc answered): a failure is
// told as failureText with the system's reason, a document that became a PDF with
// TellPdfFiles. Returns printed.
bool TellPrintOutcome(const PrintControl& control, bool printed, const QString& failureText, const QString& title);

} // namespace zv
