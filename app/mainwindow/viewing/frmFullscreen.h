#pragma once
// frmFullscreen: the modal full-screen window of display types 0 to 4. It shows the
// records the main window copied into SelPics (one picture filling the area, or pages of
// captioned cells), pages with the keys and its three small buttons, runs the slide show
// with its own timers (Timer1 step, Timer2 countdown, Timer3 first page, Timer4 deferred
// close, Timer5 deferred key, Timer6 focus keeper), and lets the user edit a title or
// comment in place, the shooting date, and set the picture as wallpaper. Edits go into
// SelPics; the main window writes them back after the window closed (a caption is also handed
// to the album as it is committed). UI thread.

#include "app/mainwindow/viewing/slidesteps.h"
#include "app/mainwindow/viewing/viewingcontext.h"
#include "app/mainwindow/viewing/viewlayout.h"

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orvi {
struct PictureInfo;
}

namespace zv {

class PictureBox;
struct ViewPicture;
struct DisplayCopyContext;

class frmFullscreen : public QDialog
{
    Q_OBJECT
public:
    // area: the part of the screen to cover in pixels (empty: the screen or its work area
    // by the FullScreenTaskBar setting).
    explicit frmFullscreen(ViewingContext& context, QWidget* parent = nullptr, QRect area = {});
    ~frmFullscreen() override;

    PictureBox* Picture1() const { return m_box; }
    QPushButton* Command1(int index) const { return m_buttons[index]; }
    QProgressBar* ProgressBar1() const { return m_progress; }
    QPlainTextEdit* Text1() const { return m_text; }
    QTimer* timer(int n) const { return m_timers[n - 1]; }
    const FullscreenGeometry& geometryInUse() const { return m_geo; }
    const FullscreenPictureLayout& lastLayout() const { return m_last; }
    const CaptionBoxes& boxes() const { return m_boxes; }
    bool drawing() const { return m_Drawing; }

    // Drawing of one picture (type 0) and of a page (types 1 to 4).
    void ShowFullscreenPicture(int picNo);
    void ShowFullscreenScreen(int picNo);
    int FindNextPicture(int startNo, int direction) const;
    bool IsShowAtEnd(int picNo) const;

    // The window's events, as named on the form.
    void Picture1_KeyDown(int keyCode, int shift);
    void Picture1_MouseDown(int button, int shift, double x, double y);
    void Picture1_MouseMove(double x, double y);
    void Command1_MouseDown(int index);
    void HandleViewerKey(int keyCode, int shift);
    void Text1_KeyDown(int keyCode);
    void Text1_DblClick();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Timer6_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void reject() override;

private:
    void Form_Load();
    void placeOnScreen();
    void chooseMultiPictureLook();
    void drawCurrent();
    ViewPicture MakeAndLoadPicture(int picNo, QSize cover);
    // The steps of a multi-picture page: its pictures (the qualifying ones from picNo on,
    // from the start again when looping), and the captions of one cell.
    QList<int> pagePictures(int picNo) const;
    // The cells' grid, leaving room for the texts shown outside the pictures (their heights
    // given back); one cell drawn (a picture that cannot be loaded as its place with the
    // reason).
    PageGrid pageGridForTexts(double& commentH, double& dateH);
    void drawPageCell(int p, int row, int col, const PageGrid& grid, double commentH, double dateH);
    // Where the counter box (and the countdown bar while it shows) lies on the picture box:
    // captions keep clear of it.
    QRect counterArea() const;
    void drawCellTitle(const orvi::PictureInfo& rec, const QString& label, const CellPicture& cp, const PageGrid& grid,
                       int cx);
    void drawCellTexts(const orvi::PictureInfo& rec, const QString& label, const CellPicture& cp, const PageGrid& grid,
                       int cx, double commentH, double dateH);
    DisplayCopyContext copyContext() const;
    void openEditBox(int target);
    void commitEdit(bool removeBreak);
    // The caption box open is committed (a click elsewhere, the view's end); Escape alone drops it.
    void leaveEditBox();
    void editTakeDate();
    void wallpaperCommand();
    void setButtonsVisible(bool visible);
    void pauseShow(bool hideButtons);
    SlideRules rules() const;
    int slideState() const;
    void setSlideState(int state);
    void prepareNext(int picNo);
    // The clock that tells a caption box's second Enter from its first.
    static double secondsOfDay();

    // The name of the window the notes on typed captions are given.
    static inline const QString kFullscreenCaption = QStringLiteral("全画面表示");

    ViewingContext& m_ctx;
    QRect m_area;
    FullscreenGeometry m_geo;
    FullscreenPictureLayout m_last;
    CaptionBoxes m_boxes;
    PictureBox* m_box = nullptr;
    QPushButton* m_buttons[3] = {};
    QProgressBar* m_progress = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QTimer* m_timers[6] = {};
    int m_DispXN = 1, m_DispYN = 1, m_DispPicN = 1;
    int m_MultiTitlePoint = 9, m_MultiCommentPoint = 9, m_MultiDatePoint = 8;
    int m_MultiTitleColor = 0, m_MultiCommentColor = 0, m_MultiDateColor = 0;
    bool m_AnySelected = false;
    bool m_Drawing = false;
    bool m_StopDrawing = false;
    bool m_SlideHalt = false;
    double m_SlideProgress = 0;
    bool m_TextChanged = false;
    int m_EditTarget = 0;
    int m_PendingKey = 0, m_PendingShift = 0;
    double m_LastEnterTime = -10;
    bool m_loaded = false;
    bool m_unloading = false;
};

} // namespace zv
