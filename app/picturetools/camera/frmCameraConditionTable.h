#pragma once
// frmCameraConditionTable: the camera data of the open album's pictures, all of them or
// the selected ones, one row each: number, thumbnail, file name, the album's shooting date
// and pixel size, and the camera model, lens, focal length, flash, ISO, aperture and
// shutter speed read from each file. A click on a number switches the picture's selection
// mark (only in the table of all pictures), on a thumbnail opens the picture's camera
// information window, on a text shows it in a selectable box. The table is copied to the
// clipboard, previewed and printed. It works on the caller's CameraTableInput and changes
// only the Selected flags of its records. Modal; UI thread.

#include "app/picturetools/camera/camerainforules.h"
#include "platform/picturebox/picturecanvas.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace zv {

class FlexGrid;
class PrintControl;

class frmCameraConditionTable : public QDialog
{
    Q_OBJECT
public:
    // printer: the control prints go to (the main window's, with the user's printer and
    // paper); the preview is built in the window's own control with the same settings.
    frmCameraConditionTable(CameraTableInput& input, PrintControl* printer, QWidget* parent = nullptr);

    // Opens the camera information window of a file; by default frmCameraInfo, modally.
    void setCameraInfoWindow(std::function<void(const QString& path, QWidget* parent)> show)
    {
        m_cameraInfo = std::move(show);
    }

    int CameraRowN() const { return int(m_rowPicNos.size()); }
    const QList<int>& CameraRowPicNos() const { return m_rowPicNos; }
    bool RowExifFound(int picNo) const { return m_exifFound.value(picNo); }
    int TablePrintState() const { return m_printState; }

    void FillCameraTable();
    bool ReadCameraRow(int picNo);
    // Every text of the grid, row by row.
    QList<QStringList> gridTexts() const;

    // The printed table, built on a control (the printer or the preview).
    // The table's heading on paper, and the print job's name.
    QString printTitle() const;
    void buildPrintedTable(PrintControl& control) const;
    void PrintCameraTable();
    void PreviewCameraTable();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setCell(int row, int col, const QString& text);
    void paintNumberCell(int row, int picNo);
    void colourNumberCell(bool selected, bool index);
    void setThumbnail(int row, const orvi::PictureInfo& p);
    void gridMouseDown(int button, int shift, double x, double y);
    void gridMouseMove(int button, int shift, double x, double y);
    void showBox();
    void copyAll();
    void printClick();
    void pageClick(int step);
    void Form_Resize();
    void Form_Load();

    CameraTableInput& m_in;
    PrintControl* m_printer;
    QList<int> m_rowPicNos;
    QHash<int, bool> m_exifFound;
    QHash<int, CameraRowTexts> m_texts;
    int m_printState = 0;
    PictureCanvas m_measure;
    std::function<void(const QString&, QWidget*)> m_cameraInfo;

    QWidget* Frame1;
    QPushButton* Command1[4];
    QPlainTextEdit* Text1;
    QWidget* Frame2;
    QPushButton* Command2[2];
    QLabel* Label1;
    FlexGrid* MSFlexGrid1;
    QProgressBar* ProgressBar1;
    QPlainTextEdit* Text2;
    PrintControl* VSPrinter1;
};

} // namespace zv
