#pragma once
// What the user is told when printed documents became PDF files instead of paper (no
// printer on the system, or a file chosen in the print dialog): the folders they are in
// and how many. Every print path of the program tells it with these, in the same words.

#include <QString>
#include <QStringList>

namespace zv {

// The text of the box; empty when files is empty.
QString PdfFilesText(const QStringList& files);
// Shows the box (under title) when files is not empty; true when it did.
bool TellPdfFiles(const QStringList& files, const QString& title);

} // namespace zv
