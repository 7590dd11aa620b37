#pragma once
// PicturePane: the main window's picture pane and its one entry ShowFocusPicture. The
// pane (fraFullFrame with picFullFrame and the scroll bars hsbFullFrame, vsbFullFrame,
// and the countdown bar ProgressBar1) covers the thumbnail area while a picture is shown
// fitted (display type 5) or magnified (type 6); types 0 to 4 open the modal full-screen
// window instead. The pane reads the album only through orvi::IORVI&; its arithmetic is in
// viewlayout.h. UI thread.

#include "app/mainwindow/viewing/displaycopies.h"
#include "app/mainwindow/viewing/viewingcontext.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QProgressBar;
class QScrollBar;
class QWidget;

namespace zv {

class ActualSizeRegions;
class PictureBox;
class SlideShow;

class PicturePane : public QObject
{
    Q_OBJECT
public:
    // The pane's widgets are made inside displayArea; cmbRealSizeMag may be null.
    PicturePane(ViewingContext& context, QWidget* displayArea, QComboBox* cmbRealSizeMag, QObject* parent = nullptr);
    ~PicturePane() override;

    void setSlideShow(SlideShow* slides) { m_slides = slides; }

    QWidget* fraFullFrame() const { return m_frame; }
    PictureBox* picFullFrame() const { return m_box; }
    QScrollBar* hsbFullFrame() const { return m_hsb; }
    QScrollBar* vsbFullFrame() const { return m_vsb; }
    QProgressBar* ProgressBar1() const { return m_progress; }
    bool frameVisible() const;

    // Shows picture FocusPicNo in the current display type.
    void ShowFocusPicture();
    // The fitted view (type 5) and the magnified view (type 6). A picture is loaded beside
    // the window (the picture shown before stays meanwhile); a load is false when a newer
    // one was made from the window's events during its wait, its result then dropped. A
    // picture that cannot be read is drawn as its place with the reason.
    bool LoadViewPicture(int picNo);
    void DrawFittedPicture(int picNo);
    bool LoadActualSizePicture(int picNo);
    void DrawActualSizePicture(int picNo, bool clear);
    // Leaves the pane for the thumbnails (stops a slide show).
    void CloseFullFrame();

    // The pane's mouse and keys (buttons 1 left, 2 right; shift bits 1 Shift, 2 Ctrl).
    void picFullFrame_MouseDown(int button, int shift, double x, double y);
    void picFullFrame_MouseMove(int button, int shift, double x, double y);
    void picFullFrame_MouseUp();
    void picFullFrame_KeyDown(int keyCode, int shift);
    // The magnification box's text applied (its LostFocus).
    void cmbRealSizeMag_LostFocus();

    // The display-copy settings of the screen the pane is on.
    DisplayCopyContext copyContext() const;
    // The picture last loaded for drawing.
    const ViewPicture& CurPicture() const { return m_cur; }
    // The sharp rectangles of a picture the actual-size view does not hold whole.
    const ActualSizeRegions& actualSizeRegions() const { return *m_regions; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutFrame();
    QSize dispArea() const;
    void commonShowSteps();
    void showFullScreen();
    void prepareNeighbour(int picNo);
    void drawActualSizePlaceholder();
    QString sourceOf(int picNo) const;

    ViewingContext& m_ctx;
    QPointer<QWidget> m_area;
    QPointer<QComboBox> m_combo;
    QWidget* m_frame = nullptr;
    PictureBox* m_box = nullptr;
    QScrollBar* m_hsb = nullptr;
    QScrollBar* m_vsb = nullptr;
    QProgressBar* m_progress = nullptr;
    SlideShow* m_slides = nullptr;
    ViewPicture m_cur;
    // The actual-size view's picture and the magnification it was decoded for.
    QString m_actualSource;
    double m_actualFactor = 1;      // the scale m_cur holds the picture at, at most 1
    bool m_actualInRegions = false; // its type is read in rectangles
    ActualSizeRegions* m_regions = nullptr;
    QString m_regionFailedFor; // the picture shown whose rectangle failed, told once
    int m_lastShown = -1;
    quint64 m_loads = 0; // counts the loads: a load outdone during its wait is dropped
    quint64 m_shows = 0; // counts the shows: one outdone during its load ends there
    int m_direction = 1;
};

} // namespace zv
