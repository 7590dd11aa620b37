/*
 * Default answers of ThumbnailPaneHost for three of its questions: the explanation box shown
 * before dropped pictures are added, the naming dialog for a pasted picture, and whether a
 * folder's attributes may change. Both dialogs take the active window as parent and run modally
 * with exec.
 */
#include "app/mainwindow/thumbnails/thumbnailpanehost.h"

#include "app/dialogs/frmAddPicNaming.h"
#include "app/dialogs/frmExpMsgBox.h"

#include <QApplication>
#include <QFileInfo>

namespace zv {

bool ThumbnailPaneHost::explainDrop(const QString& text, bool& dontShowAgain)
{
    frmExpMsgBox box(QApplication::activeWindow());
    box.setExpMsg(text);
    box.setCheckBox(true);
    box.setCheckValue(0);
    box.setCancelButtonVisible(true);
    box.setCancelFocus(true);
    box.setWindowTitle(QStringLiteral("ドラッグ－ドロップによる画像ファイル追加"));
    box.placeAtExplanationPoint();
    box.exec();
    // On cancel dontShowAgain is left as the caller set it.
    if (box.CancelPressed())
        return false;
    dontShowAgain = box.CheckValue() == 1;
    return true;
}

QString ThumbnailPaneHost::askPasteName(const QString& tempPath, const QString& proposedName, QPoint placeTwips)
{
    frmAddPicNaming dialog(QApplication::activeWindow());
    dialog.setPicFilePath(tempPath);
    dialog.setpicFileName(proposedName);
    // Screen twips become pixels at 15 twips each, so a place of (1500, 3000) twips puts the
    // dialog at (100, 200).
    dialog.move(placeTwips / 15);
    dialog.exec();
    return dialog.picFileName();
}

bool ThumbnailPaneHost::canChangeFolderAttributes(const QString& folder) const
{
    return QFileInfo(folder).isWritable();
}

} // namespace zv
