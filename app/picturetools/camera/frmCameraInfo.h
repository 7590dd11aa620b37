#pragma once
// frmCameraInfo: the camera data that one picture file's Exif block holds, as a list of
// items and values in three sections (the file, the camera, the shot). The whole list
// can be copied to the clipboard; a click on a value shows it in a selectable box. The
// window reads the file itself and changes nothing. Modal; UI thread.

#include "app/picturetools/camera/camerainforules.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zv {

class FlexGrid;

class frmCameraInfo : public QDialog
{
    Q_OBJECT
public:
    // The picture file's full path ("" shows an empty list).
    explicit frmCameraInfo(const QString& picFilePath, QWidget* parent = nullptr);

    // Reads the file and fills the list; the list stays empty without usable Exif data.
    void FillCameraInfoGrid(const QString& path);
    // The rows shown (empty when the file had no usable Exif data).
    const QList<CameraInfoRow>& rows() const { return m_rows; }

    // Shows the window modally for the file.
    static void showFor(const QString& picFilePath, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void copyAll();
    void gridClick();
    void hideBox();

    QList<CameraInfoRow> m_rows;
    QPushButton* Command1[3];
    FlexGrid* MSFlexGrid1;
    QPlainTextEdit* Text1;
};

} // namespace zv
