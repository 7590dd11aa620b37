#pragma once
// The Back, Up and New-folder picture buttons that the folder and file dialogs share,
// with the back list behind them. Back shows "Dn2dir.bmp" from the program folder
// while there is a folder to go back to and "Dn1dir.bmp" otherwise (a standard arrow
// when the picture is missing).

#include "app/dialogs/backlist.h"

#include <QObject>

class QToolButton;
class QWidget;

namespace zv {

class FolderListBox;

class FolderButtons : public QObject
{
    Q_OBJECT
public:
    // The buttons are made as children of parent, named Command2(0) Up, (1) Back, (2) New.
    FolderButtons(QWidget* parent, FolderListBox* folders, const QString& refusedTitle);

    QToolButton* up() const { return m_buttons[0]; }
    QToolButton* back() const { return m_buttons[1]; }
    QToolButton* newFolder() const { return m_buttons[2]; }
    // The picture file the Back button shows.
    QString backPicture() const { return m_backPicture; }
    // While disabled the three buttons do nothing.
    void setActive(bool active) { m_active = active; }

    // Call on every folder change of the list.
    void folderChanged();

    void goUp();
    void goBack();
    void makeFolder();

private:
    void showBackPicture(bool canGoBack);

    FolderListBox* m_folders;
    QString m_refusedTitle;
    QToolButton* m_buttons[3];
    BackList m_backList;
    bool m_byButton = false;
    bool m_active = true;
    QString m_backPicture;
};

} // namespace zv
