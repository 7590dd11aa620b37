#pragma once
// The page maker's texts: the explanations of its views, the print run's questions and the
// titles grid's rows. Widget-free.

#include "app/printing/pagemaker/pagemakerfiles.h"

#include <QString>

#include <vector>

namespace zv {

enum class PageMakerView { List, Titles, Layout, Preview };
QString PageMakerHelpTitle(PageMakerView view);
QString PageMakerHelpText(PageMakerView view);

QString PageMakerPrintConfirmText();
QString PageMakerAllPagesText(int curSheet);
// The box after a run when pages failed: which ones and why.
QString PageMakerFailedText(const std::vector<int>& failedPages, const QString& reason);

// The rows of the page-title grid: up to the last page with a title or comment, at least
// the pages there are.
int PageTitleRows(const PageTexts& texts, int sheetN);
// "13-24": the numbers of the pictures on page i (0-based), per pictures a page.
QString PagePictureNumbers(int page, int per);
// Titles and comments of pages a..b (1-based) leave; those after move up, the last rows empty.
void DeletePageTitles(PageTexts& texts, int a, int b, int rows);

// An answer typed for a title, comment or text: nothing for an empty answer, an empty
// text for a lone blank or ideographic space.
bool TypedTextAnswer(const QString& answer, QString& stored);

} // namespace zv
