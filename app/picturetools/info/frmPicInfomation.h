#pragma once
// frmPicInfomation: everything the album keeps about one picture, in a grid of items and
// contents beside its thumbnail. In an album that may be changed, the shooting date, title
// and comment are edited in place and the over-scan, file-name and date display flags are
// toggled by a press; other contents open in a read-only box to be copied. The window
// changes only its copy of the record (CurPicInfo); the opener writes back what changed
// after it closed. A trash entry is shown without any edit. Modal; UI thread.

#include "app/picturetools/info/picinforules.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace zv {

class FlexGrid;

class frmPicInfomation : public QDialog
{
    Q_OBJECT
public:
    frmPicInfomation(const PicInfoPlace& place, const orvi::PictureInfo& curPicInfo, QWidget* parent = nullptr);

    // The record with the window's edits.
    const orvi::PictureInfo& CurPicInfo() const { return m_info; }
    const PicInfoPlace& infoPlace() const { return m_place; }
    // The picture file, the camera's shooting date found in it, the thumbnail shown.
    const QString& PicFilePath() const { return m_PicFilePath; }
    bool ExifFound() const { return m_ExifFound; }
    double ExifDate() const { return m_ExifDate; }
    const QImage& CurPicture() const { return m_thumbnail; }
    // Why the picture itself cannot be shown, or shows only in part (empty when it shows
    // whole, or before the check on a job thread has come back).
    const QString& pictureState() const { return m_pictureState; }

    // The camera information window of the picture ("カメラ撮影情報"); the button does
    // nothing while none is given.
    void setCameraInfoWindow(std::function<void(QWidget* parent)> show) { m_cameraInfo = std::move(show); }

    // Fills both columns of the grid from the record (also run by the timers).
    void FillPictureInfoGrid();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadThumbnail();
    void checkPicture();
    void showPictureState(const QString& state);
    void fitGridToTexts();
    void startUp();
    void gridMouseDown(int button, int shift, double x, double y);
    void gridMouseMove(int button, int shift, double x, double y);
    void showBox(int row);
    void hideBox();
    // Commits the box for the current cell; false when the date was not accepted or the
    // cell is not editable (the box then stays).
    bool commitBox();
    // The cells that take text: the date, title and comment of a record open for writing.
    bool takesText(int row, int col) const;
    void help();
    void cameraInfo();

    PicInfoPlace m_place;
    orvi::PictureInfo m_info;
    QString m_PicFilePath;
    bool m_ExifFound = false;
    double m_ExifDate = 0;
    double m_rowUnit = 0; // the height of a one-line row, twips
    int m_EditRow = 0;
    int m_EditCol = 0;
    bool m_inCommit = false;
    QImage m_thumbnail;
    QString m_pictureState;
    std::function<void(QWidget*)> m_cameraInfo;

    QPushButton* Command1[3];
    QLabel* Image1;
    QLabel* lblPictureState;
    FlexGrid* MSFlexGrid1;
    QPlainTextEdit* Text1;
    QTimer* Timer1;
    QTimer* Timer2;
};

} // namespace zv
