#pragma once
// The texts of the trash box's restore: the questions and refusals about a destination
// before anything moves (M1..M8) and the refusals of the restore itself (R1..R5 and the
// failures this program adds). Lines are joined by CR LF. Widget-free.

#include <QString>
#include <QStringList>

namespace zv {

namespace TrashRestoreText {

QString title();                                           // "ゴミ箱の写真を元に戻す"
QString folderCaption();                                   // the folder dialog's caption
QString originMissing(const QString& f, const QString& o); // M1
QString nameTaken(const QString& f, const QString& o);     // M2
QString chosenNotWritable(const QString& c);               // M3
QString chosenLocked(const QString& c);                    // M4
QString chosenClash();                                     // M5
QString originNotWritable(const QString& o);               // M6
QString originLocked(const QString& o);                    // M7
QString notRestored(const QStringList& names);             // M8
QString trashFileMissing(const QString& f);                // R1
QString noRoom();                                          // R2
QString albumFull();                                       // R3
QString sameName(const QString& f, const QString& o);      // R4
QString hiddenSameName(const QString& hidden);             // R5
QString infoUnreadable(const QString& o);
QString infoNotSaved(const QString& o);
QString trashNotSaved();

} // namespace TrashRestoreText

} // namespace zv
