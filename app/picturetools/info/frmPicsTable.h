#pragma once
// frmPicsTable: the pictures of the open album (album mode), or the entries of the
// internal trash (trash mode), one grid row each with number, thumbnail or mark, file
// name, shooting date, title, comment and size. In album mode it works on the caller's
// copies of the album and picture records (PicsTableInput): a click on the date, title or
// comment edits it in place, a click on the thumbnail opens the picture's information
// window, the status bar's panels take the album title and comment; what changed goes back
// to the album within seconds while the window stays open (PicsTableInput::WriteBack), and
// the caller writes back the rest after it closed. In trash mode it only shows and marks entries. Modal; UI
// thread.

#include "app/foundation/makergrid.h"
#include "app/picturetools/info/picinforules.h"
#include "app/picturetools/info/picstablerules.h"
#include "platform/picturebox/picturecanvas.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTextEdit;
class QPushButton;
class QStatusBar;

namespace zv {

class AlbumRecordsHandBack;
class FlexGrid;
class PrintControl;

class frmPicsTable : public QDialog
{
    Q_OBJECT
public:
    frmPicsTable(PicsTableInput& input, QWidget* parent = nullptr);

    // Shows one picture's information window for the record; returns the record as the
    // window left it. Tests replace it; by default frmPicInfomation is shown modally.
    using InfoWindow = std::function<orvi::PictureInfo(const PicInfoPlace& place, const orvi::PictureInfo& record)>;
    void setInfoWindow(InfoWindow show) { m_infoWindow = std::move(show); }

    // Fills every row (-1) or, in album mode, refills cells 1 to 6 of one picture's row.
    void FillPicsTable(int row);
    // Album mode: rewrites the date, title and comment of one picture's row.
    void RefreshPicsTableRow(int row);

    // Trash mode: the entries to restore (none unless the restore command confirmed them).
    int TrashRestoreN() const { return m_TrashRestoreN; }
    const QList<int>& TrashRestoreNos() const { return m_TrashRestoreNos; }
    // Trash mode: -1 for a marked entry, 0 otherwise.
    int TrashSelected(int entry) const { return m_TrashSelected.value(entry); }
    int SelColWidth() const { return m_SelColWidth; }

    // The command buttons: Command1_Click(0..5) and the preview's page buttons
    // Command2_Click(0 previous, 1 next).
    void Command1_Click(int index);
    void Command2_Click(int index);
    // Album mode: the table as a preview in the window, and printed on the caller's control.
    void PreviewPicsTable();
    void PrintPicsTable();
    PrintControl* previewControl() const { return VSPrinter1; }

    // Closing by any way stores an edit still open in the box first.
    void done(int result) override;

    // Album mode: hands the records as they stand now (the open box's text as its cell's)
    // to PicsTableInput::WriteBack when they changed; its timer does it every two seconds.
    AlbumRecordsHandBack* handBack() const { return m_handBack; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Resize();
    // The cells that take text: a picture's date, title and comment in an album open for
    // writing.
    bool takesText(int row, int col) const;
    TextCells textCells();
    void fillAlbumRow(int picNo, bool numberCell);
    void fillTrashRow(int entry);
    void setCell(int row, int col, const QString& text);
    void fitRowsToTexts(int first, int last);
    void setThumbnail(int row, const orvi::PictureInfo& p);
    void gridMouseDown();
    // A press on a cell of the album's table (the box's text goes in first) or of the trash.
    void pictureCellPressed(int row, int col, bool boxWasVisible, const QString& typed);
    void trashCellPressed(int row, int col);
    void gridMouseMove(double x, double y);
    void showBox(const QString& text, int look, bool centred);
    void hideBox();
    void CommitTableEdit(int picNo, int col, const QString& text);
    void commitFromBox();
    // The open box's text as the value of its cell, into the copies handed back (the box
    // stays open, its cursor where it is).
    void takeOpenBox(orvi::PictureTable& pictures) const;
    void openInfoWindow(int number);
    void statusPanelClick(int panel);
    void setTrashMark(int row, bool marked);
    void tablePrintClick();
    void restoreClick();
    void deleteClick();
    void emptyClick();
    void buildPrintedTable(PrintControl& control) const;

    PicsTableInput& m_in;
    bool m_trash;
    bool m_TableLoading = true;
    int m_EditRowNo = 0;
    int m_EditCol = 0;
    int m_MinGridWidth = 0;
    int m_MinGridHeight = 0;
    int m_SelColWidth = 0;
    int m_TrashRestoreN = 0;
    int m_PreviewShown = 0;
    QList<int> m_TrashRestoreNos;
    QList<int> m_TrashSelected;
    bool m_committing = false;
    PictureCanvas m_measure;
    InfoWindow m_infoWindow;
    AlbumRecordsHandBack* m_handBack = nullptr;

    FlexGrid* MSFlexGrid1;
    QPushButton* Command1[6];
    QTextEdit* Text2;
    QPlainTextEdit* Text1;
    QStatusBar* StatusBar1;
    QLabel* Panel[2];
    PrintControl* VSPrinter1;
    QWidget* Frame1;
    QPushButton* Command2[2];
    QLabel* Label1;
};

} // namespace zv
