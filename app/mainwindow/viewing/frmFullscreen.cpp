#include "app/mainwindow/viewing/frmFullscreen.h"

#include "app/dialogs/frmTakeDateInput.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/derivednames.h"
#include "app/foundation/formatting.h"
#include "app/foundation/textdrawing.h"
#include "app/foundation/toolrecords.h"
#include "app/foundation/wallpaperplan.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/viewing/displaycopies.h"
#include "app/mainwindow/viewing/picturecaptions.h"
#include "app/mainwindow/viewing/viewplaceholder.h"
#include "app/mainwindow/viewing/viewpreparer.h"
#include "control/IORVI.h"
#include "platform/imaging/imagedraw.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagereasons.h"
#include "platform/picturebox/picturebox.h"
#include "platform/picturebox/textlines.h"
#include "platform/prompt/prompt.h"
#include "platform/text/fontalias.h"
#include "platform/text/linebreaking.h"
#include "platform/text/olecolor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

bool isMovieType(const QString& type)
{
    return type.compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0 ||
           type.compare(QLatin1String("avi2"), Qt::CaseInsensitive) == 0;
}

double secondsOfDay()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

// Button sizes in pixels (375 x 210 and 1095 x 210 twips; the bar 855 x 195).
constexpr int kArrowW = 25, kCounterW = 73, kButtonH = 14, kBarW = 57, kBarH = 13;
// The room a caption keeps between its end and the counter box.
constexpr int kCounterGap = 4;
// The name of the window the notes on typed captions are given.
const QString kFullscreenCaption = QStringLiteral("全画面表示");

} // namespace

frmFullscreen::frmFullscreen(ViewingContext& context, QWidget* parent, QRect area)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window), m_ctx(context), m_area(area)
{
    setObjectName(QStringLiteral("frmFullscreen"));
    setModal(true);
    m_box = new PictureBox(this, PictureCanvas::ScaleMode::Pixels);
    m_box->setObjectName(QStringLiteral("Picture1"));
    m_box->setFocusPolicy(Qt::StrongFocus);
    m_box->setMouseTracking(true);
    m_box->installEventFilter(this);
    const char* captions[3] = {"▲", "299/299", "▼"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        m_buttons[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        m_buttons[i]->setFocusPolicy(Qt::NoFocus);
        QFont f = m_buttons[i]->font();
        f.setPointSizeF(8.25);
        m_buttons[i]->setFont(f);
        m_buttons[i]->hide();
        connect(m_buttons[i], &QPushButton::pressed, this, [this, i] { Command1_MouseDown(i); });
    }
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_text = new TypedPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->hide();
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_TextChanged = true; });
    // The album's information holds the caption in CP932: a character it cannot hold is
    // refused as it is typed, the rest kept.
    RefuseUnstorableAsTyped(
        m_text,
        [this] {
            return m_EditTarget == 1   ? QStringLiteral("タイトル")
                   : m_EditTarget == 2 ? QStringLiteral("コメント")
                                       : QString();
        },
        TypedKind::FreeText, kFullscreenCaption);
    const int intervals[6] = {0, 0, 10, 20, 10, 500};
    for (int i = 0; i < 6; ++i) {
        m_timers[i] = new QTimer(this);
        m_timers[i]->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        m_timers[i]->setInterval(intervals[i]);
    }
    connect(m_timers[0], &QTimer::timeout, this, &frmFullscreen::Timer1_Timer);
    connect(m_timers[1], &QTimer::timeout, this, &frmFullscreen::Timer2_Timer);
    connect(m_timers[2], &QTimer::timeout, this, &frmFullscreen::Timer3_Timer);
    connect(m_timers[3], &QTimer::timeout, this, &frmFullscreen::Timer4_Timer);
    connect(m_timers[4], &QTimer::timeout, this, &frmFullscreen::Timer5_Timer);
    connect(m_timers[5], &QTimer::timeout, this, &frmFullscreen::Timer6_Timer);
    connect(m_box, &PictureBox::mouseDown, this,
            [this](int b, int s, double x, double y) { Picture1_MouseDown(b, s, x, y); });
    connect(m_box, &PictureBox::mouseMove, this, [this](int, int, double x, double y) { Picture1_MouseMove(x, y); });
    Form_Load();
}

frmFullscreen::~frmFullscreen()
{
    for (QTimer* t : m_timers)
        t->stop();
}

int frmFullscreen::slideState() const
{
    return m_ctx.shell.SlideState;
}

void frmFullscreen::setSlideState(int state)
{
    m_ctx.shell.SlideState = state;
}

SlideRules frmFullscreen::rules() const
{
    SlideRules r;
    r.slideState = slideState();
    r.dispPicN = m_DispPicN;
    r.slideRoopShow = m_ctx.settings.SlideRoopShow;
    const int n = std::clamp(m_ctx.records.SelPicN, 0, int(m_ctx.records.SelPics.size()));
    r.pictures.reserve(n);
    for (int i = 0; i < n; ++i)
        r.pictures.append({isMovieType(m_ctx.records.SelPics[i].FileType), m_ctx.records.SelPics[i].Selected});
    return r;
}

int frmFullscreen::FindNextPicture(int startNo, int direction) const
{
    return rules().nextIndex(startNo, direction);
}

bool frmFullscreen::IsShowAtEnd(int picNo) const
{
    return rules().isShowAtEnd(picNo);
}

void frmFullscreen::Form_Load()
{
    const MainSettings& s = m_ctx.settings;
    m_box->canvas().setBackColor(s.DispBackColor);
    placeOnScreen();
    const int step = slideStepInterval(s.SlideDurationTime);
    m_timers[0]->setInterval(step);
    m_timers[1]->setInterval(countdownInterval(step));
    chooseMultiPictureLook();
    m_SlideHalt = false;
    const int state = slideState();
    const bool running = state == SlideAll || state == SlideSelected;
    const int focus = m_ctx.album.FocusPicNo;
    if (state == 0) {
        m_progress->hide();
    } else if (running && !IsShowAtEnd(focus)) {
        m_SlideProgress = 0;
        m_progress->show();
        m_buttons[1]->setText(QString());
    }
    if (s.DisplayType == 0 || s.DisplayType == 1) {
        drawCurrent();
        if (running && !IsShowAtEnd(focus)) {
            m_timers[0]->start();
            m_timers[1]->start();
        }
        setButtonsVisible(true);
    } else {
        m_timers[2]->start();
    }
    m_AnySelected = rules().anySelected();
    m_timers[5]->start();
    m_loaded = true;
}

void frmFullscreen::placeOnScreen()
{
    const MainSettings& s = m_ctx.settings;
    if (m_area.isEmpty()) {
        QScreen* screen =
            parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        m_area =
            screen ? (s.FullScreenTaskBar ? screen->availableGeometry() : screen->geometry()) : QRect(0, 0, 1280, 1024);
    }
    m_geo = fullscreenGeometry(m_area.width(), m_area.height(), m_ctx.shell.TwipsPerPixelX, m_ctx.shell.TwipsPerPixelY,
                               s.OverScan);
    setGeometry(m_area);
    if (!s.FullScreenTaskBar)
        setWindowState(windowState() | Qt::WindowFullScreen);
    // The box starts a rim outside the window so that its right and bottom edges fall on
    // the area's.
    m_box->setGeometry(2 * m_geo.boxOffsetX, 2 * m_geo.boxOffsetY, m_geo.areaWidth, m_geo.areaHeight);
    m_box->canvas().resize(QSize(m_geo.areaWidth, m_geo.areaHeight));
    m_box->canvas().setAutoRedraw(true);
    const int right = m_area.width() - 2;
    m_buttons[2]->setGeometry(right - kArrowW, 0, kArrowW, kButtonH);
    m_buttons[1]->setGeometry(right - kArrowW - kCounterW, 0, kCounterW, kButtonH);
    m_buttons[0]->setGeometry(right - 2 * kArrowW - kCounterW, 0, kArrowW, kButtonH);
    m_progress->setGeometry(m_buttons[0]->x() - kBarW, 0, kBarW, kBarH);
}

void frmFullscreen::chooseMultiPictureLook()
{
    // The page's grid, and the texts' sizes and colours (black outside the pictures).
    const MainSettings& s = m_ctx.settings;
    const QSize grid = displayGrid(s.DisplayType, s.FreeDispXN, s.FreeDispYN);
    m_DispXN = grid.width();
    m_DispYN = grid.height();
    m_DispPicN = m_DispXN * m_DispYN;
    m_MultiTitlePoint = multiFontPoint(s.TitleFontPoint, m_DispXN, 9);
    m_MultiCommentPoint = multiFontPoint(s.CommentFontPoint, m_DispXN, 9);
    m_MultiDatePoint = multiFontPoint(s.TakeDateFontPoint, m_DispXN, 8);
    if (s.MultiTextDisplayOuter == 1) {
        m_MultiTitleColor = m_MultiCommentColor = m_MultiDateColor = 0;
    } else {
        m_MultiTitleColor = s.TitleFontColor;
        m_MultiCommentColor = s.CommentFontColor;
        m_MultiDateColor = s.TakeDateFontColor;
    }
}

void frmFullscreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateWindow();
    m_box->setFocus();
}

void frmFullscreen::closeEvent(QCloseEvent* event)
{
    // However the window goes (the window manager's close too), the show ends with it.
    for (QTimer* t : m_timers)
        t->stop();
    m_StopDrawing = true;
    setSlideState(SlideStopped);
    m_Drawing = false;
    QDialog::closeEvent(event);
}

void frmFullscreen::done(int result)
{
    // However the view ends (a key, the window manager), an open caption is kept.
    leaveEditBox();
    QDialog::done(result);
}

void frmFullscreen::reject()
{
    for (QTimer* t : m_timers)
        t->stop();
    m_StopDrawing = true;
    setSlideState(SlideStopped);
    QDialog::reject();
}

void frmFullscreen::setButtonsVisible(bool visible)
{
    for (QPushButton* b : m_buttons)
        b->setVisible(visible);
}

void frmFullscreen::drawCurrent()
{
    if (m_ctx.settings.DisplayType == 0)
        ShowFullscreenPicture(m_ctx.album.FocusPicNo);
    else
        ShowFullscreenScreen(m_ctx.album.FocusPicNo);
}

DisplayCopyContext frmFullscreen::copyContext() const
{
    DisplayCopyContext c;
    c.albumOpenMode = m_ctx.album.AlbumOpenMode;
    c.heightGradeDispPicture = m_ctx.settings.HeightGradeDispPicture;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->size() : m_area.size();
    c.copyThreshold = double(px.width()) * px.height() * 1.67;
    c.fullScreenWidth = m_ctx.shell.FullScreenWidth > 0 ? m_ctx.shell.FullScreenWidth : m_geo.areaWidth;
    c.fullScreenHeight = m_ctx.shell.FullScreenHeight > 0 ? m_ctx.shell.FullScreenHeight : m_geo.areaHeight;
    c.overScan = m_ctx.settings.OverScan;
    c.pFolder = m_ctx.album.AlbPFolder.isEmpty() ? m_ctx.album.AlbumInfoFolder + QStringLiteral("/pFolder")
                                                 : m_ctx.album.AlbPFolder;
    return c;
}

ViewPicture frmFullscreen::MakeAndLoadPicture(int picNo, QSize cover)
{
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(picNo)];
    const DisplayCopyContext c = copyContext();
    DeletePFolderFiles(m_ctx.album.AlbumInfoFolder, rec.FileName);
    const DisplayCopyPlan plan = planDisplayCopy(c, rec.PicWidth, rec.PicHeight, rec.NonOverScan, rec.FileName);
    const QString source = viewSourcePath(m_ctx.album.OpenAlbFolder, m_ctx.album.AlbumInfoFolder, rec.FileName,
                                          rec.PicModified, m_ctx.settings.AviExcuteEnable);
    return m_ctx.preparer.load(plan, source, plan.wanted ? QSize() : cover);
}

void frmFullscreen::prepareNext(int picNo)
{
    // The neighbour in the direction of travel: paging and slide steps go forward.
    const int next = FindNextPicture(picNo, 1);
    if (next == picNo || m_ctx.settings.DisplayType != 0)
        return;
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(next)];
    const DisplayCopyContext c = copyContext();
    const DisplayCopyPlan plan = planDisplayCopy(c, rec.PicWidth, rec.PicHeight, rec.NonOverScan, rec.FileName);
    const QString source = viewSourcePath(m_ctx.album.OpenAlbFolder, m_ctx.album.AlbumInfoFolder, rec.FileName,
                                          rec.PicModified, m_ctx.settings.AviExcuteEnable);
    m_ctx.preparer.prepare(plan, source, plan.wanted ? QSize() : QSize(m_geo.areaWidth, m_geo.areaHeight));
}

void frmFullscreen::ShowFullscreenPicture(int picNo)
{
    const int n = m_ctx.records.SelPicN;
    if (n <= 0 || picNo < 0 || picNo >= n)
        return;
    const MainSettings& s = m_ctx.settings;
    m_Drawing = true;
    setButtonsVisible(true);
    const ViewPicture pic = MakeAndLoadPicture(picNo, QSize(m_geo.areaWidth, m_geo.areaHeight));
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(picNo)];
    const int rim = roundPx(60 / m_ctx.shell.TwipsPerPixelX);
    PictureCanvas& canvas = m_box->canvas();
    canvas.cls();
    if (pic.ok()) {
        m_last = fullscreenPicture(m_geo, pic.pixelSize.width(), pic.pixelSize.height(), s.MagDisplay, s.OverScan,
                                   rec.NonOverScan, rim);
        QImage image = pic.image;
        if (m_last.magnification > 1 || (m_last.fitted && s.HeightGradeDispPicture == 1))
            image = resized(image, m_last.drawWidth, m_last.drawHeight);
        canvas.paintPicture(image, m_last.drawLeft, m_last.drawTop, m_last.drawWidth, m_last.drawHeight);
    } else {
        // Its place with the reason, its captions and its counter: never the picture before.
        const QSize place = placeholderSize(QSize(m_geo.areaWidth, m_geo.areaHeight), rec.PicWidth, rec.PicHeight);
        m_last = fullscreenPicture(m_geo, place.width(), place.height(), 0, s.OverScan, true, rim);
        drawPicturePlaceholder(canvas, QRect(m_last.drawLeft, m_last.drawTop, m_last.drawWidth, m_last.drawHeight),
                               viewFailureReason(pic));
    }
    const int margin = roundPx(m_geo.areaWidth * 0.005 + 4);
    m_boxes = drawSingleCaptions(canvas, rec, s, m_last.textLeft, m_last.textTop, m_last.textWidth, m_last.textHeight,
                                 margin, QRect(m_last.drawLeft, m_last.drawTop, m_last.drawWidth, m_last.drawHeight),
                                 incompleteReasonForUser(pic.incomplete), counterArea());
    QString counter = QString::number(picNo + 1) + QLatin1Char('/') + QString::number(n);
    if (m_last.magnification > 1)
        counter += QStringLiteral("(×") + QString::number(m_last.magnification) + QLatin1Char(')');
    m_buttons[1]->setText(counter);
    m_box->update();
    m_Drawing = false;
    prepareNext(picNo);
}

void frmFullscreen::ShowFullscreenScreen(int picNo)
{
    const int n = m_ctx.records.SelPicN;
    if (n <= 0)
        return;
    m_Drawing = true;
    m_StopDrawing = false;
    double commentH = 0, dateH = 0;
    const PageGrid grid = pageGridForTexts(commentH, dateH);
    const QList<int> page = pagePictures(picNo);
    m_box->canvas().cls();
    bool complete = true;
    for (int row = 0; row < m_DispYN && complete; ++row) {
        for (int col = 0; col < m_DispXN; ++col) {
            const int k = m_DispXN * row + col;
            if (k >= page.size()) {
                complete = false;
                break;
            }
            // A picture that cannot be read takes its cell as its place with the reason; the
            // page goes on with the next one.
            drawPageCell(page[k], row, col, grid, commentH, dateH);
            const int p = page[k];
            m_buttons[1]->setText(m_DispPicN == 1
                                      ? QString::number(p + 1) + QLatin1Char('/') + QString::number(n)
                                      : QString::number(picNo + 1) + QLatin1Char('-') + QString::number(p + 1));
            m_box->update();
            QCoreApplication::processEvents();
            if (m_StopDrawing) {
                complete = false;
                break;
            }
        }
        if (complete) {
            QCoreApplication::processEvents();
            if (m_StopDrawing)
                complete = false;
        }
    }
    if (complete)
        setButtonsVisible(true);
    m_box->update();
    m_Drawing = false;
}

PageGrid frmFullscreen::pageGridForTexts(double& commentH, double& dateH)
{
    // Texts shown outside the pictures take their rows above and below each cell.
    const MainSettings& s = m_ctx.settings;
    PictureCanvas& canvas = m_box->canvas();
    double w = 0, titleH = 0;
    MeasureText(canvas, QStringLiteral("タイトルの高さ"), m_MultiTitlePoint, s.TitleFontBold, w, titleH);
    MeasureText(canvas, QStringLiteral("コメントの高さ"), m_MultiCommentPoint, s.CommentFontBold, w, commentH);
    MeasureText(canvas, QStringLiteral("2001:10:19"), m_MultiDatePoint, s.TakeDateFontBold, w, dateH);
    // A line is measured as its em box, but the glyphs of a file name ("(", "_", "g") reach
    // below it: the row under the pictures takes them in too, or the next row's pictures
    // cover their lower part.
    auto below = [&](double points, int bold) {
        const QFont font = pictureFont(points, bold != 0, fontFamilyFor(canvas.fontName()));
        const double em = textLineHeight(font) - textBaseline(font);
        return std::max(0.0, QFontMetricsF(font).descent() - em) * canvas.unitsPerPixel();
    };
    // The lines' heights with that: a line written on the bottom of its picture is raised as
    // much, so that its glyphs stay on the picture.
    commentH += below(m_MultiCommentPoint, s.CommentFontBold);
    dateH += below(m_MultiDatePoint, s.TakeDateFontBold);
    const bool outer = s.MultiTextDisplayOuter == 1;
    const int tr = outer && s.MultiTitleDisplay == 1 ? roundPx(titleH) : 0;
    const int br = outer && s.MultiCommentDisplay == 1    ? roundPx(commentH)
                   : outer && s.MultiTakeDateDisplay == 1 ? roundPx(dateH)
                                                          : 0;
    return pageGrid(m_geo, m_DispXN, m_DispYN, s.WSpace, s.HSpace, tr, br);
}

void frmFullscreen::drawPageCell(int p, int row, int col, const PageGrid& grid, double commentH, double dateH)
{
    const MainSettings& s = m_ctx.settings;
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(p)];
    const int cx = cellX(m_geo, grid, col, s.WSpace), cy = cellY(m_geo, grid, row, s.HSpace);
    const ViewPicture pic = MakeAndLoadPicture(p, QSize(grid.cellWidth, grid.cellHeight));
    CellPicture cp;
    if (pic.ok()) {
        cp = cellPicture(grid.cellWidth, grid.cellHeight, cx, cy, pic.pixelSize.width(), pic.pixelSize.height(),
                         s.MagDisplay);
        const QImage image = cp.magnification > 1 ? resized(pic.image, cp.width, cp.height) : pic.image;
        m_box->canvas().paintPicture(image, cp.left, cp.top, cp.width, cp.height);
    } else {
        const QSize place = placeholderSize(QSize(grid.cellWidth, grid.cellHeight), rec.PicWidth, rec.PicHeight);
        cp = cellPicture(grid.cellWidth, grid.cellHeight, cx, cy, place.width(), place.height(), 0);
        drawPicturePlaceholder(m_box->canvas(), QRect(cp.left, cp.top, cp.width, cp.height), viewFailureReason(pic));
    }
    QString label = QString::number(p + 1);
    if (cp.magnification > 1)
        label += QStringLiteral("(×") + QString::number(cp.magnification) + QLatin1Char(')');
    // The cell's number is never cut: a picture shown only in part says so there.
    if (!pic.incomplete.isEmpty())
        label += QStringLiteral(" 不完全");
    drawCellTitle(rec, label, cp, grid, cx);
    drawCellTexts(rec, label, cp, grid, cx, commentH, dateH);
}

QRect frmFullscreen::counterArea() const
{
    // The buttons (and the slide show's countdown bar beside them) in the picture box's pixels.
    QRect area;
    for (const QPushButton* b : m_buttons)
        area |= b->geometry();
    if (!m_progress->isHidden())
        area |= m_progress->geometry();
    return area.translated(-m_box->pos());
}

QList<int> frmFullscreen::pagePictures(int picNo) const
{
    const int n = m_ctx.records.SelPicN;
    const MainSettings& s = m_ctx.settings;
    // The page: the qualifying pictures from picNo on, from the start again when looping.
    const SlideRules r = rules();
    QList<int> page;
    for (int i = std::max(0, picNo); i < n && page.size() < m_DispPicN; ++i)
        if (r.qualifies(i))
            page.append(i);
    if (s.SlideRoopShow == 1)
        for (int i = 0; i < picNo && page.size() < m_DispPicN; ++i)
            if (r.qualifies(i))
                page.append(i);
    return page;
}

void frmFullscreen::drawCellTitle(const orvi::PictureInfo& rec, const QString& label, const CellPicture& cp,
                                  const PageGrid& grid, int cx)
{
    const MainSettings& s = m_ctx.settings;
    PictureCanvas& canvas = m_box->canvas();
    const bool outer = s.MultiTextDisplayOuter == 1;
    if (s.MultiTitleDisplay == 1) {
        // A caption outside the picture keeps to its cell; one written on the picture keeps to
        // the picture, where its outline is meant to stand on the picture's pixels.
        CellRoom room = captionRoom(cp, cx, grid.cellWidth, outer);
        const QString title = JoinedToOneLine(rec.Title);
        // The number is never cut; the title after it is cut with "…" to what the room leaves,
        // and left out only where not even its first character would show.
        double labelW = 0, firstW = 0, h = 0;
        MeasureText(canvas, label, m_MultiTitlePoint, s.TitleFontBold, labelW, h);
        // A line level with the counter box ends before it, so that its "…" stays in sight.
        const QRect counter = counterArea();
        const int lineTop = outer ? cp.top - roundPx(h) : cp.top;
        if (lineTop < counter.bottom() + 1 && lineTop + roundPx(h) > counter.top() &&
            room.left + room.width > counter.left() - kCounterGap)
            room.width = std::max(0, counter.left() - kCounterGap - room.left);
        const QString start = title.left(title.isEmpty() ? 0 : CharacterEnds(title).front());
        MeasureText(canvas, label + QStringLiteral("  ") + start + QChar(0x2026), m_MultiTitlePoint, s.TitleFontBold,
                    firstW, h);
        const QString text = !title.isEmpty() && firstW <= room.width ? label + QStringLiteral("  ") + title : label;
        int colour = m_MultiTitleColor;
        if (labelW > room.width) {
            // A picture narrower than its number: the number runs past it within the cell, in
            // the colour that reads on the background it then mostly stands on.
            room = CellRoom{cx, grid.cellWidth};
            if (!outer)
                colour = oleColorToQColor(s.DispBackColor).lightnessF() >= 0.5 ? 0x000000 : 0xFFFFFF;
        }
        const int x = roundPx(cp.width / 2.0 + cp.left);
        PrintLineInRoom(canvas, text, x, cp.top, outer ? 9 : 7, m_MultiTitlePoint, room.left, room.left + room.width,
                        colour, s.TitleFontBold, !outer);
    }
}

void frmFullscreen::drawCellTexts(const orvi::PictureInfo& rec, const QString& label, const CellPicture& cp,
                                  const PageGrid& grid, int cx, double commentH, double dateH)
{
    const MainSettings& s = m_ctx.settings;
    PictureCanvas& canvas = m_box->canvas();
    const bool outer = s.MultiTextDisplayOuter == 1;
    const int style = s.MultiDateNengo == 1 ? 1 : 0;
    double cwid = 0, h = 0, dwid = 0;
    // The comment line as shown: the comment, cut to what the cell holds with "…" to mark
    // the cut, and the file name after it. Cut without the file name counted, the line ran
    // past the cell's edges into the date and the neighbouring cell.
    const QString fileName = pictureSwitchOn(rec.OpPicInfo0) && s.MultiCommentFileNameAdd == 1
                                 ? QLatin1Char('(') + rec.FileName + QLatin1Char(')')
                                 : QString();
    const QString comment = JoinedToOneLine(rec.Comment);
    // A comment is never cut down to its mark alone ahead of the file name: its first
    // characters stay, and the line's end (the file name) is cut instead.
    const int leastChars = int(std::min<size_t>(CharacterEnds(comment).size(), 4));
    const int leastLength = leastChars == 0 ? 0 : int(CharacterEnds(comment)[size_t(leastChars - 1)]);
    auto commentLine = [&](int chars) {
        return comment.left(chars) + (chars < comment.size() ? QString(QChar(0x2026)) : QString()) + fileName;
    };
    MeasureText(canvas, commentLine(int(comment.size())), m_MultiCommentPoint, s.CommentFontBold, cwid, h);
    QString dt = label;
    const QString dateForm = FormatPictureDate(rec.TakeDate, 1, 0, style, s.MultiTakeDateWeek);
    const QString timeForm = FormatPictureDate(rec.TakeDate, 0, 1, style, s.MultiTakeDateWeek);
    if (s.MultiTakeDateDisplay == 1 && s.MultiTakeTimeDisplay == 1)
        dt = dateForm + QLatin1Char(' ') + timeForm;
    else if (s.MultiTakeDateDisplay == 1)
        dt = dateForm;
    else if (s.MultiTakeTimeDisplay == 1)
        dt = timeForm;
    MeasureText(canvas, dt, m_MultiDatePoint, s.TakeDateFontBold, dwid, h);
    const int cW = s.MultiCommentDisplay == 1 ? roundPx(cwid) : 0;
    const int dW = s.MultiTakeDateDisplay == 1 ? roundPx(dwid) : 0;
    auto widthOf = [&](int chars) {
        double cw2 = 0, ch2 = 0;
        MeasureText(canvas, commentLine(chars), m_MultiCommentPoint, s.CommentFontBold, cw2, ch2);
        return cw2;
    };
    // Texts written on the picture are placed within the picture as those outside it are
    // within the cell.
    const CellRoom room = captionRoom(cp, cx, grid.cellWidth, outer);
    const CellTexts t =
        placeCellTexts(cp, room.width, room.left, cW, dW, int(comment.size()), outer, roundPx(dwid), widthOf);
    const int b = cp.height + cp.top;
    const int yc = outer ? b : b - roundPx(commentH), yd = outer ? b : b - roundPx(dateH);
    // A picture too low for the title and a line under it keeps the title alone: written on
    // each other neither would be read.
    double titleW = 0, titleH = 0;
    MeasureText(canvas, QStringLiteral("タイトルの高さ"), m_MultiTitlePoint, s.TitleFontBold, titleW, titleH);
    if (!outer && s.MultiTitleDisplay == 1 && cp.height < titleH + std::max(commentH, dateH))
        return;
    const bool dated = pictureSwitchOn(rec.OpPicInfo1) && (s.MultiTakeDateDisplay == 1 || s.MultiTakeTimeDisplay == 1);
    if (s.MultiCommentDisplay == 1) {
        // The comment keeps clear of the date beside it.
        const double right = dated ? t.dateX - roundPx(dwid) : room.left + room.width;
        PrintLineInRoom(canvas, commentLine(std::max(t.commentChars, leastLength)), t.commentX, yc, 7,
                        m_MultiCommentPoint, room.left, std::max<double>(room.left, right), m_MultiCommentColor,
                        s.CommentFontBold, !outer);
    }
    if (dated)
        PrintLineInRoom(canvas, dt, t.dateX, yd, 4, m_MultiDatePoint, room.left, room.left + room.width,
                        m_MultiDateColor, s.TakeDateFontBold, !outer);
}

bool frmFullscreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        Picture1_KeyDown(PictureBox::windowsKeyCode(key->key()), PictureBox::windowsShift(key->modifiers()));
        return true;
    }
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = PictureBox::windowsKeyCode(key->key());
        if (code == 27 || code == 13) {
            const double now = secondsOfDay();
            if (code == 13 && !(m_LastEnterTime + 0.6 > now)) {
                m_LastEnterTime = now;
                return false; // the first Enter inserts its line break
            }
            Text1_KeyDown(code);
            return true;
        }
    }
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Text1_DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmFullscreen::Picture1_KeyDown(int keyCode, int shift)
{
    m_PendingKey = keyCode;
    m_PendingShift = shift;
    const int state = slideState();
    const bool running = state == SlideAll || state == SlideSelected;
    if (keyCode == 32 || keyCode == 27) {
        m_SlideHalt = true;
        m_StopDrawing = true;
        setSlideState(SlideStopped);
        m_timers[4]->start();
        m_timers[3]->start();
    } else if ((keyCode == 40 || keyCode == 19) && running) {
        m_SlideHalt = true;
        m_StopDrawing = true;
        m_timers[4]->start();
    } else if ((keyCode == 37 || keyCode == 38 || keyCode == 39) && !running) {
        m_StopDrawing = true;
        m_timers[4]->start();
    }
}

void frmFullscreen::Command1_MouseDown(int index)
{
    // The buttons take no focus: the caption open is committed here, on its own picture.
    leaveEditBox();
    const int state = slideState();
    const bool running = state == SlideAll || state == SlideSelected;
    const int key = index == 0 ? 37 : index == 2 ? 39 : running ? 40 : 38;
    if (key == 32 || key == 27)
        return;
    Picture1_KeyDown(key, 0);
}

void frmFullscreen::Timer5_Timer()
{
    if (m_Drawing)
        return;
    m_timers[4]->stop();
    HandleViewerKey(m_PendingKey, m_PendingShift);
}

void frmFullscreen::HandleViewerKey(int keyCode, int shift)
{
    int state = slideState();
    const bool stoppedOrPaused = state == SlideStopped || state == SlideAllPaused || state == SlideSelectedPaused;
    int& focus = m_ctx.album.FocusPicNo;
    if (keyCode == 32 || keyCode == 27) {
        m_progress->hide();
        setSlideState(SlideStopped);
        m_timers[3]->start();
    } else if ((keyCode == 37 || keyCode == 39) && stoppedOrPaused) {
        const int r = FindNextPicture(focus, keyCode == 37 ? -1 : 1);
        if (r != focus) {
            focus = r;
            drawCurrent();
        }
    } else if (keyCode == 38 && stoppedOrPaused) {
        if (shift & 1) {
            if (!m_AnySelected)
                return;
            setSlideState(SlideSelectedPaused);
        } else if (shift & 2) {
            setSlideState(SlideAllPaused);
        }
        if (IsShowAtEnd(focus))
            return;
        state = slideState();
        setSlideState(state == SlideSelectedPaused ? SlideSelected : SlideAll);
        setButtonsVisible(true);
        m_SlideProgress = 0;
        m_progress->setValue(0);
        m_progress->show();
        m_progress->raise();
        m_SlideHalt = false;
        m_timers[0]->start();
        m_timers[1]->start();
    } else if ((keyCode == 40 && (state == SlideAll || state == SlideSelected)) || keyCode == 19) {
        if (state == SlideAll)
            setSlideState(SlideAllPaused);
        else if (state == SlideSelected)
            setSlideState(SlideSelectedPaused);
        m_progress->hide();
        m_SlideHalt = true;
        m_timers[0]->stop();
        m_timers[1]->stop();
    }
}

void frmFullscreen::Timer4_Timer()
{
    if (m_Drawing || m_timers[4]->isActive())
        return;
    m_timers[3]->stop();
    m_StopDrawing = true;
    setSlideState(SlideStopped);
    for (QTimer* t : m_timers)
        t->stop();
    done(QDialog::Accepted);
}

void frmFullscreen::pauseShow(bool hideButtons)
{
    const int state = slideState();
    if (state == SlideAll)
        setSlideState(SlideAllPaused);
    else if (state == SlideSelected)
        setSlideState(SlideSelectedPaused);
    m_StopDrawing = false;
    if (hideButtons)
        setButtonsVisible(false);
    m_SlideProgress = 0;
    m_progress->hide();
}

void frmFullscreen::Timer1_Timer()
{
    m_timers[1]->stop();
    m_timers[0]->stop();
    int& focus = m_ctx.album.FocusPicNo;
    const int next = FindNextPicture(focus, 1);
    const MainSettings& s = m_ctx.settings;
    if (s.DisplayType == 0 && next >= 0 && next < m_ctx.records.SelPicN) {
        const double span = std::round(
            (m_ctx.records.SelPics[size_t(next)].TakeDate - m_ctx.records.SelPics[size_t(focus)].TakeDate) * 86400.0);
        const bool burst = span >= 0 && span <= 2 && s.ContShotEnable == 1 && !m_ctx.slide.SlideNoContShot;
        const int step = slideStepInterval(burst ? s.csSlideDurationTime : s.SlideDurationTime);
        m_timers[0]->setInterval(step);
        m_timers[1]->setInterval(countdownInterval(step));
    }
    if (IsShowAtEnd(focus) || next == focus) {
        pauseShow(true);
        return;
    }
    QCoreApplication::processEvents();
    focus = next;
    drawCurrent();
    if (!IsShowAtEnd(focus) && !m_SlideHalt) {
        m_SlideProgress = 0;
        m_timers[0]->start();
        m_timers[1]->start();
    } else {
        pauseShow(false);
    }
}

void frmFullscreen::Timer2_Timer()
{
    m_SlideProgress = std::min(10.0, m_SlideProgress + 1);
    m_progress->setValue(int(m_SlideProgress * 10));
}

void frmFullscreen::Timer3_Timer()
{
    m_timers[2]->stop();
    drawCurrent();
    const int state = slideState();
    if (!IsShowAtEnd(m_ctx.album.FocusPicNo) && (state == SlideAll || state == SlideSelected)) {
        m_timers[0]->start();
        m_timers[1]->start();
    }
    setButtonsVisible(true);
}

void frmFullscreen::Timer6_Timer()
{
    if (m_text->isHidden() && m_box->isVisible() && !m_box->hasFocus())
        m_box->setFocus();
}

void frmFullscreen::Picture1_MouseDown(int button, int shift, double x, double y)
{
    (void)shift;
    // A click beside the open caption leaves it as one leaves a box: what it holds is stored,
    // and the click does nothing else (the view stays, showing the caption as stored).
    if (!m_text->isHidden()) {
        leaveEditBox();
        return;
    }
    if (button == 1 && !(x > m_geo.areaWidth - 135 && y < 29)) {
        m_SlideHalt = true;
        Picture1_KeyDown(27, 0);
        return;
    }
    if (m_Drawing || m_ctx.settings.DisplayType != 0 || button != 2)
        return;
    m_EditTarget = 0;
    const MainSettings& s = m_ctx.settings;
    const bool writable = m_ctx.album.AlbumOpenMode.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) != 0;
    const bool stopped = slideState() == SlideStopped;
    const CaptionBoxes& b = m_boxes;
    if (writable && s.TitleDisplay == 1 && stopped &&
        insideBox(x, y, b.titleLeft, b.titleTop, b.titleRight, b.titleHitBottom)) {
        openEditBox(1);
    } else if (writable && s.CommentDisplay == 1 && stopped &&
               insideBox(x, y, b.commentLeft, b.commentHitTop, b.commentRight, b.commentBottom)) {
        openEditBox(2);
    } else if (insideBox(x, y, b.dateLeft, b.dateHitTop, b.dateRight, b.dateBottom) &&
               !m_ctx.shell.TakeDateFormat.isEmpty() && writable && stopped) {
        editTakeDate();
    } else if (insideBox(x, y, b.wallLeft, b.wallTop, b.wallRight, b.wallBottom) && stopped) {
        wallpaperCommand();
    }
}

void frmFullscreen::Picture1_MouseMove(double x, double y)
{
    if (m_Drawing || m_ctx.settings.DisplayType != 0 || !m_text->isHidden())
        return;
    const MainSettings& s = m_ctx.settings;
    const bool writable = m_ctx.album.AlbumOpenMode.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) != 0;
    const bool stopped = slideState() == SlideStopped;
    const CaptionBoxes& b = m_boxes;
    if (writable && s.TitleDisplay == 1 && stopped &&
        insideBox(x, y, b.titleLeft, b.titleTop, b.titleRight, b.titleHitBottom))
        m_box->setToolTip(QStringLiteral("右クリックするとタイトルを編集できます"));
    else if (insideBox(x, y, b.dateLeft, b.dateHitTop, b.dateRight, b.dateBottom) &&
             !m_ctx.shell.TakeDateFormat.isEmpty() && writable && stopped)
        m_box->setToolTip(QStringLiteral("右クリックすると撮影日時を編集できます"));
    else if (writable && s.CommentDisplay == 1 && stopped &&
             insideBox(x, y, b.commentLeft, b.commentHitTop, b.commentRight, b.commentBottom))
        m_box->setToolTip(QStringLiteral("右クリックするとコメントを編集できます"));
    else if (insideBox(x, y, b.wallLeft, b.wallTop, b.wallRight, b.wallBottom)) {
        if (s.ToolTipTextDisplay == 1)
            m_box->setToolTip(QStringLiteral("右クリックするとデスクトップの壁紙に設定できます"));
    } else
        m_box->setToolTip(QString());
}

void frmFullscreen::openEditBox(int target)
{
    const MainSettings& s = m_ctx.settings;
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(m_ctx.album.FocusPicNo)];
    QFont f = m_text->font();
    f.setPointSizeF(target == 1 ? s.TitleFontPoint : s.CommentFontPoint);
    f.setBold((target == 1 ? s.TitleFontBold : s.CommentFontBold) == 1);
    m_text->setFont(f);
    const QPoint origin = m_box->geometry().topLeft();
    const CaptionBoxes& b = m_boxes;
    const QRect r = target == 1 ? QRect(b.titleLeft, b.titleTop, b.titleRight - b.titleLeft, b.titleBottom - b.titleTop)
                                : QRect(b.commentLeft, b.commentTop, b.commentRight - b.commentLeft,
                                        b.commentBottom - b.commentTop);
    m_text->setGeometry(r.translated(origin));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    if (target == 1)
        pal.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(pal);
    QString text = target == 1 ? rec.Title : rec.Comment;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(text);
    m_text->setCenterOnScroll(false);
    QTextCursor cursor = m_text->textCursor();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(centred);
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::End);
    m_text->setTextCursor(cursor);
    m_TextChanged = false;
    m_text->show();
    m_text->raise();
    m_text->setFocus();
    m_EditTarget = target;
}

void frmFullscreen::commitEdit(bool removeBreak)
{
    if (removeBreak) {
        QTextCursor cursor = m_text->textCursor();
        const int pos = cursor.position();
        const QString all = m_text->toPlainText();
        if (pos >= 1 && pos <= all.size() && all.at(pos - 1) == QLatin1Char('\n')) {
            cursor.deletePreviousChar();
            m_text->setTextCursor(cursor);
        }
    }
    m_text->hide();
    QString text = m_text->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(m_ctx.album.FocusPicNo)];
    // Taken as it was typed; what the album cannot hold (set in the box while it was hidden)
    // is left out the same way.
    if (m_EditTarget == 1)
        rec.Title = AcceptTypedText(m_text, QStringLiteral("タイトル"), text, TypedKind::FreeText, kFullscreenCaption);
    else if (m_EditTarget == 2)
        rec.Comment =
            AcceptTypedText(m_text, QStringLiteral("コメント"), text, TypedKind::FreeText, kFullscreenCaption);
    if (m_EditTarget == 1 || m_EditTarget == 2) {
        m_ctx.album.AlbEdited = true;
        // Handed to the album at once, so that it is saved within seconds, not only once the
        // view closes.
        const auto no = int16_t(m_ctx.album.FocusPicNo);
        if (no < m_ctx.orvi.PicN()) {
            if (m_EditTarget == 1)
                m_ctx.orvi.setTitle(no, rec.Title);
            else
                m_ctx.orvi.setComment(no, rec.Comment);
        }
    }
    m_box->setToolTip(QString());
    m_box->setFocus();
    drawCurrent();
}

void frmFullscreen::leaveEditBox()
{
    if (!m_text->isHidden())
        commitEdit(false);
}

void frmFullscreen::Text1_KeyDown(int keyCode)
{
    if (keyCode == 27) {
        m_text->hide();
        m_box->setToolTip(QString());
        m_box->setFocus();
    } else if (keyCode == 13) {
        m_LastEnterTime = secondsOfDay();
        commitEdit(true);
    }
}

void frmFullscreen::Text1_DblClick()
{
    m_text->hide();
    if (m_TextChanged)
        commitEdit(false);
    m_box->setFocus();
}

void frmFullscreen::editTakeDate()
{
    orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(m_ctx.album.FocusPicNo)];
    double exif = 0;
    if (!m_ctx.orvi.ReadTakeDate(m_ctx.album.OpenAlbFolder + QLatin1Char('/') + rec.FileName, exif))
        exif = rec.ModifiedDate;
    const double chosen =
        frmTakeDateInput::InputTakeDate(rec.TakeDate, rec.ModifiedDate, exif, m_ctx.album.FocusPicNo, this);
    if (chosen != rec.TakeDate) {
        rec.TakeDate = chosen;
        drawCurrent();
        m_ctx.album.AlbEdited = true;
    }
}

void frmFullscreen::wallpaperCommand()
{
    const int focus = m_ctx.album.FocusPicNo;
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(focus)];
    const QString source = viewSourcePath(m_ctx.album.OpenAlbFolder, m_ctx.album.AlbumInfoFolder, rec.FileName,
                                          rec.PicModified, m_ctx.settings.AviExcuteEnable);
    QScreen* screen = QGuiApplication::primaryScreen();
    SetWallpaperAfterAsking(source, focus, screen ? screen->size() : m_area.size(),
                            m_ctx.dataFolder.isEmpty() ? QString()
                                                       : m_ctx.dataFolder + QStringLiteral("/tmpWallBmp.bmp"));
}

} // namespace zv
