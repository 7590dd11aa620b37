#pragma once
// frmAddPicNaming: asks for the file name under which a picture pasted from the
// clipboard joins the open album. It shows the picture and its size in pixels, and
// accepts only names the file system takes; the name always ends in ".jpg".
//
// The caller sets PicFilePath (the picture saved as a JPEG) and picFileName (the
// proposal), calls exec() and reads picFileName: the accepted name, or an empty text
// after Cancel or the close box. Names are tested by writing a scratch copy of the
// picture into the scratch folder (by default the picture's own folder).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zv {

class frmAddPicNaming : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddPicNaming(QWidget* parent = nullptr);

    QString PicFilePath() const { return m_picFilePath; }
    void setPicFilePath(const QString& path) { m_picFilePath = path; }
    QString picFileName() const { return m_picFileName; }
    void setpicFileName(const QString& name) { m_picFileName = name; }
    // Set when the dialog is shown.
    int PicWidth() const { return m_picWidth; }
    int PicHeight() const { return m_picHeight; }

    QString scratchFolder() const;
    void setScratchFolder(const QString& folder) { m_scratchFolder = folder; }

    void setVisible(bool visible) override;

protected:
    void done(int result) override;

private:
    void load();
    void okClicked();
    void helpClicked();

    QString m_picFilePath;
    QString m_picFileName;
    QString m_scratchFolder;
    int m_picWidth = 0;
    int m_picHeight = 0;
    bool m_accepted = false;
    bool m_loaded = false;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Text1;
    QPushButton* Command1[3];
};

} // namespace zv
