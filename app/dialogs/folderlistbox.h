#pragma once
// The folder list of the folder and file dialogs: the open folder with its parents
// above it and its sub-folders (not hidden ones) under it. A double click (or Enter)
// opens a folder; a single click only highlights it.

#include <QListWidget>

namespace zv {

class FolderListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FolderListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Opens the folder; false (nothing changes) when it is not a readable folder.
    bool setPath(const QString& folder);
    // The sub-folders listed under the open folder (names).
    QStringList subFolders() const;

signals:
    void changed(const QString& folder);

private:
    QString m_path;
};

} // namespace zv
