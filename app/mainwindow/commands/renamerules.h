#pragma once
// The rules of the file-name commands, for one picture and for all pictures: the new
// name built from an answer, the answers of the bulk renames parsed into a prefix and a
// start number, the numbered, dated and temporary names, the test of a typed name, and the
// texts of their boxes. Widget-free; nothing here touches the disk.

#include <QList>
#include <QString>

namespace zv {

// --- One picture ---

// The new name of an answer: its text up to and including the first dot followed by ext,
// or the answer, a dot and ext. The picture's own extension always stays.
QString singleRenameTarget(const QString& answer, const QString& ext);
// True when an answer holds a path separator ("\" or "/"), which no file name may hold.
bool holdsSeparator(const QString& answer);
// True when a name can be a picture's file name on every medium an album lives on and in
// the information files: one portable path element, written in CP932, at most 255 bytes.
bool renameNameUsable(const QString& name);

QString renamePrompt(int focusPicNo, const QString& originName, const QString& current);
QString readOnlyQuestionOne();
QString separatorRefusal();
QString sameNameRefusal(const QString& newName, const QString& current);
QString existingFileRefusal();
QString otherPictureRefusal(int otherPicNo);
QString unusableNameRefusal(const QString& newName);

// Restoring one picture's origin name.
QString restoreTitle(int focusPicNo);
// True for an origin name that cannot be restored: empty, one blank or one ideographic blank.
bool originNameBroken(const QString& origin);
QString restoreTakenRefusal(const QString& origin);
QString restoreQuestion(const QString& current, const QString& origin);

// --- All pictures ---

// A parsed answer of the bulk renames.
struct BulkRenameAnswer
{
    QString prefix;
    QString startText = QStringLiteral("1"); // as typed; "1" when none was typed
    bool dateFirst = false;                  // dated names: the date before the prefix
};
// Numbered names: "abc", "abc,5"; a dot ends the answer ("a.b" is "a"; "a,b.c" is "a,b").
BulkRenameAnswer parseNumberedAnswer(const QString& answer);
// Dated names: "abc", "abc,5", "abc,dd" and "abc,dd,5" (dd: the date first).
BulkRenameAnswer parseDatedAnswer(const QString& answer);
// The start number of a start text: true for a whole number 0..9000.
bool bulkStartNumber(const QString& startText, int& start);

// The date text of a shooting date: year_month_day without leading zeros (2004_5_3).
QString takeDateText(double takeDate);
// The day of a date value as "yyyy/MM/dd", for the per-date question.
QString takeDayText(double takeDate);

// Names; ext without its dot.
QString numberedName(const QString& prefix, int number, const QString& ext);
QString temporaryName(const QString& prefix, int picNo, const QString& ext);
QString datedName(const BulkRenameAnswer& answer, const QString& dateText, int number, const QString& ext);
// The numbers of the dated names: through the album start + i; per date start + (i - the
// first picture of i's date).
QList<int> datedNumbers(const QStringList& dateTexts, int start, bool perDate);
// The order of the second pass per date: the group of picture 0, then the group of the
// first picture not yet done, and so on.
QList<int> perDateOrder(const QStringList& dateTexts);

// The restore's classification of the pictures.
struct RestorePlan
{
    QList<int> restore; // pictures to get their origin name back, ascending
    QString brokenList; // lines of pictures whose origin name is broken
    QString sharedList; // lines of pictures whose origin name another picture also has
    QString head() const;
};
RestorePlan planRestore(const QStringList& fileNames, const QStringList& originNames);

// The read-only box of the bulk renames for the 0-based numbers of read-only files.
QString readOnlyQuestionAll(const QList<int>& picNos);
QString numberedPrompt();
QString datedPrompt();
QString perDateQuestion();
QString improperNameMessage();
QString improperSeparatorMessage();

} // namespace zv
