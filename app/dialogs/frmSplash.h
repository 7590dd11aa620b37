#pragma once
// frmSplash: shown by the start procedure while the main window loads: the product
// name, the version, the supported systems and, when the program folder holds one,
// the picture of the current month with the product name drawn on it.
//
// Show it without blocking (show(), then QCoreApplication::processEvents()), load the
// main window, then close and delete it.

#include <QDate>
#include <QDialog>

class QFrame;
class QLabel;

namespace zv {

class PictureBox;

class frmSplash : public QDialog
{
    Q_OBJECT
public:
    // The month's picture is looked for in programFolder (the program's own files by
    // default) for the month of today (tests pass a date).
    explicit frmSplash(QWidget* parent = nullptr, const QString& programFolder = QString(),
                       const QDate& today = QDate::currentDate());

    // The picture file that was looked for, and whether it was drawn.
    QString picturePath() const { return m_picturePath; }
    bool pictureShown() const { return m_pictureShown; }

private:
    QString m_picturePath;
    bool m_pictureShown = false;

    QFrame* fraMainFrame;
    PictureBox* picLogo;
    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* lblPlatform;
};

} // namespace zv
