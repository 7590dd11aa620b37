#pragma once
// frmMakeTrapeComp: makes a keystone-corrected copy of the focus picture. The user drags
// the four corners of a shape that should become a rectangle over the work picture
// (Picture1), checks the corrected preview (Picture2) and refines it with the aspect,
// stretch, pincushion and brightness-slope corrections; "作成実行" writes the full-size
// result as JPEG (temporary name, then renamed) and hands its path back
// (TrapeResultFile, empty when nothing was written). The corners and aspect divisors live
// in the caller's TrapeShared for the program's run.

#include "app/foundation/pathhelpers.h"
#include "app/picturetools/trapezoid/trapezoidtransform.h"
#include "control/base/pictureinfo.h"
#include "platform/imaging/stdpicture.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTimer;
class QWidget;

namespace zv {

class SettingsStore;

struct TrapeInput
{
    orvi::PictureInfo CurPicInfo;
    StdPicture CurPicture;
    double TrapePicScale = 1.0;
    QString TrapeAlbOpenMode;
    int TrapeAlbPicN = 0;
    bool TrapeNonStockOpen = false;
    int FocusPicNo = 0;
    QString OpenAlbFolder;
    QString AlbumInfoFolder;
    QString StockRootFolder;
    PictureTypes types;
};

class frmMakeTrapeComp : public QDialog
{
    Q_OBJECT
public:
    frmMakeTrapeComp(const TrapeInput& input, TrapeShared& shared, SettingsStore* settings, QWidget* parent = nullptr);

    QString TrapeResultFile() const { return m_result; }

    // The file selection of a create action: the chosen path (empty: cancelled) for the
    // proposed one. The default shows frmFileSelectBox.
    using FileChooser = std::function<QString(const QString& proposed)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // The buttons and state, for tests and the screenshot tool.
    void Command1_MouseDown(int index);
    void Command2_Click(int index);
    void Command3_Click(int index);
    void setFullOutput(bool on);
    bool PreviewCurrent() const { return m_previewCurrent; }
    int GridLevel() const { return m_gridLevel; }
    const TrapeParams& params() const { return m_p; }
    QRect correctedFrame() const { return {m_corrX0, m_corrY0, m_corrW, m_corrH}; }
    QPoint cornerOnScreen(int corner) const;
    QWidget* workArea() const { return Picture1; }
    QWidget* previewArea() const { return Picture2; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void RefreshTrapePreview();
    void DrawCorrectionGuides();
    void runPreview();
    void timer1Tick();
    void selectMode(int index);
    void paintWork(QWidget* w);
    void paintPreview(QWidget* w);
    void cornerMouse(QEvent* event);
    int cornerPartAt(double X, double Y) const;
    bool IsInsideCornerQuad(double X, double Y) const;
    void showCornerRatio();
    void paintFrameAndGrid(QPainter& p) const;
    void paintPinBoxes(QPainter& p) const;
    void paintSlopeGuide(QPainter& p) const;
    void paintProfiles(QPainter& p) const;
    void dragCorner(TrapeCorners& c, double dx, double dy) const;
    void previewMouse(QEvent* event);
    void previewPress(Qt::MouseButton button, double X, double Y);
    void previewMove(double X, double Y);
    void previewRelease(double X, double Y);
    void dragFrameOrPin(double dx, double dy);
    bool releasePin(double X, double Y, bool movedX, bool movedY);
    void takeFrameAspect();
    void moveGuide(bool topLeft, double dx, double dy);
    float guideGap() const;
    void placeValueBox(int x, int y);
    int handleAt(double X, double Y) const;
    void loadStartState();
    void create();
    // The file to write: the test's chooser or the file dialog; empty when cancelled.
    QString chooseOutputFile(const QString& proposed);
    // The target may take the picture and an existing file may be overwritten.
    bool checkOutputTarget(const QString& out, QString& title);
    bool makeCorrected(const QString& path);
    void help();
    void setBar(QScrollBar* bar, int value);
    void hChanged(int bar, int value);
    void vChanged(int bar, int value);
    void showStretch(int decimals);
    void showPins(const int32_t values[4], bool live);
    void showSlopes();
    void colourPair(QPushButton* const* buttons, int n, int active);

    TrapeInput m_input;
    TrapeShared& m_shared;
    SettingsStore* m_settings;
    FileChooser m_chooser;
    QString m_result;
    TrapeParams m_p;

    int m_viewMode = 0;
    int m_mode = 0; // 0 aspect, 1 pincushion, 2 brightness slope
    int m_fullOutput = 0;
    // Why the last making of the corrected picture failed, when it was the file or the disk.
    QString m_failure;
    int m_picOriginX = 0, m_picOriginY = 0, m_picDrawW = 0, m_picDrawH = 0;
    float m_fitFactor = 1.0f;
    float m_previewScale = 1.0f;
    bool m_picDrawn = false;
    bool m_previewCurrent = false;
    bool m_autoEstimatePending = true;
    bool m_previewSourceTaken = false;
    bool m_previewBusy = false;
    bool m_cornerDragging = false;
    int m_cornerPart = -1;
    double m_cornerDownX = 0, m_cornerDownY = 0;
    int32_t m_cornerDownPX = 0, m_cornerDownPY = 0;
    TrapeCorners m_cornerSaved;
    int m_handleMargin = 16;
    int m_slopeDotRadius = 4;
    int m_slopeLimit = 100;
    int32_t m_pinLimit = 0;
    int m_gridLevel = 2;
    GuideRect m_guide;
    BrightnessProfiles m_profiles;

    int m_corrX0 = 0, m_corrY0 = 0, m_corrW = 0, m_corrH = 0;
    bool m_frameValid = false;
    bool m_handleDragging = false;
    int m_handlePart = -1;
    bool m_pinDrag[4] = {false, false, false, false}; // L, T, R, B
    bool m_slopeDragging = false;
    bool m_guideDragTL = false, m_guideDragBR = false;
    double m_handleDownX = 0, m_handleDownY = 0, m_handleDownW = 0, m_handleDownH = 0;
    int m_aspectDownW = 0, m_aspectDownH = 0;
    int32_t m_slopeDownX = 0;
    float m_slopeDownY = 0;
    float m_guideDownX = 0, m_guideDownY = 0;
    float m_bendX = 0, m_bendY = 0;

    QImage m_work;    // Picture1's persistent image
    QImage m_preview; // Picture2's persistent image
    PixelArray m_capture;

    QWidget* Picture1;
    QWidget* Picture2;
    QLabel* Text1;
    QWidget* Frame1;
    QPushButton* Command1[3];
    QPushButton* Command2[2];
    QPushButton* Command3[3];
    QCheckBox* Check1;
    QScrollBar* HScroll1;
    QScrollBar* HScroll2;
    QScrollBar* VScroll1;
    QScrollBar* VScroll2;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label14[2];
    QLabel* Label16[4];
    QTimer* Timer1;
    QTimer* Timer2;
    QProgressBar* ProgressBar1;
};

} // namespace zv
