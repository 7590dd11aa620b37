/*
 * Builds the picture information dialog and routes its edits into a private copy of the record.
 * The constructor lays out the buttons, the thumbnail, the grid and a hidden floating box (Text1),
 * starts a job-thread check of the picture file, and arms a 10 ms single-shot timer whose startUp
 * reads the shooting date and fills the grid. A press on column 1 either opens Text1 over the
 * cell, as an editor or a read-only box, or toggles a flag in m_info and refills the grid 200 ms
 * later through Timer2. The box commits through commitBox on Enter, double click, Tab or loss of
 * focus, or through gridMouseDown on the next press in the grid. m_inCommit keeps hiding the box
 * from counting as a commit.
 */
#include "app/picturetools/info/frmPicInfomation.h"

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/makergrid.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/takedate.h"
#include "platform/grid/flexgrid.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagereasons.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace zv {

namespace {

// Twips: the grid starts right of the 2400-twip thumbnail column, and column 1 gets the 4455 twips
// that column 0's 3000 leave.
constexpr int kGridLeft = 2400;
constexpr int kGridWidth = 7455;

// Twips of a picture side in pixels, through its HIMETRIC size as the picture object gives it.
int pictureTwips(int pixels)
{
    // Pixels at 96 per inch become HIMETRIC and then twips, rounding half to even at each step.
    // For 160 px: 160*2540/96 = 4233.33 → 4233; 4233/26.47557*15 = 2398.2 → 2398 twips.
    const double himetric = roundHalfEven(pixels * 2540.0 / 96.0);
    return int(roundHalfEven(himetric / 26.47557 * 15.0));
}

bool isReadOnlyFile(const QString& path)
{
    // A missing path, an empty one or a directory counts as not read-only.
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isWritable();
}

} // namespace

frmPicInfomation::frmPicInfomation(const PicInfoPlace& where, const orvi::PictureInfo& curPicInfo, QWidget* parent)
    : QDialog(parent), m_place(where), m_info(curPicInfo)
{
    setObjectName(QStringLiteral("frmPicInfomation"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(PicInfoRules::caption(m_place, m_info.FileName));

    const QString captions[3] = {QStringLiteral("閉じる"), QStringLiteral("ヘルプ"), QStringLiteral("カメラ撮影情報")};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
    }
    placeTwips(Command1[0], 120, 120, 1095, 495);
    placeTwips(Command1[1], 1320, 120, 975, 495);
    placeTwips(Command1[2], 120, 2640, 2175, 375);
    // Stays hidden until startUp finds a shooting date in the file.
    Command1[2]->hide();
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        // hideBox hides the box with m_inCommit set, so closing drops any uncommitted text in it.
        hideBox();
        accept();
    });
    connect(Command1[1], &QPushButton::clicked, this, &frmPicInfomation::help);
    connect(Command1[2], &QPushButton::clicked, this, &frmPicInfomation::cameraInfo);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    placeTwips(Image1, 0, 720, 2415, 1815);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setRowHeightMin(255);
    MSFlexGrid1->setColWidth(0, 3000);
    MSFlexGrid1->setColWidth(1, kGridWidth - 3000);
    MSFlexGrid1->setRows(PicInfoRules::rowCount(m_info));
    MSFlexGrid1->setColAlignment(1, GridAlign::CenterCenter);
    MSFlexGrid1->setWordWrap(true);
    // Read after setRowHeightMin and before any fitting, so it is the height of a single line and
    // serves as fitGridToTexts' unit.
    m_rowUnit = MSFlexGrid1->rowHeight(2);
    connect(MSFlexGrid1, &FlexGrid::mouseDown, this, &frmPicInfomation::gridMouseDown);
    connect(MSFlexGrid1, &FlexGrid::mouseMove, this, &frmPicInfomation::gridMouseMove);
    // Tab moves between the cells that take text; typing on one opens it as a click does.
    TabBetweenTextCells({MSFlexGrid1, [this](int row, int col) { return takesText(row, col); }});
    StartEditingOnTyping(MSFlexGrid1, [this]() -> QPlainTextEdit* {
        const int row = MSFlexGrid1->row(), col = MSFlexGrid1->col();
        // Typing opens nothing while the box is already up, while a range of cells is selected, or
        // on a cell that takes no text.
        if (Text1->isVisible() || row != MSFlexGrid1->rowSel() || col != MSFlexGrid1->colSel() || !takesText(row, col))
            return nullptr;
        m_EditRow = row;
        m_EditCol = col;
        showBox(row);
        // Moves the cursor past the selection that showBox made, so the typed text is appended to
        // the contents instead of replacing them.
        Text1->moveCursor(QTextCursor::End);
        return Text1;
    });
    fitGridToTexts();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The window is placed at 51 % of the spare screen room, so it sits slightly right of and
        // below the centre.
        move(area.x() + int((area.width() - width()) * 0.51), area.y() + int((area.height() - height()) * 0.51));
    }

    Text1 = new TypedPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    // Key and focus events reach the widget and mouse events reach its viewport, so double clicks
    // need the second filter.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);

    lblPictureState = new QLabel(this);
    lblPictureState->setObjectName(QStringLiteral("lblPictureState"));
    lblPictureState->setWordWrap(true);
    lblPictureState->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPictureState->hide();
    placeTwips(lblPictureState, 60, 3075, 2295, 1200);

    m_PicFilePath = PicInfoRules::pictureFilePath(m_place, m_info.FileName);
    loadThumbnail();
    // The thumbnail loads here, on the UI thread; the check of the full picture returns later
    // through showPictureState.
    checkPicture();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    // The date read and the first fill run once the event loop turns, after the constructor has
    // returned.
    connect(Timer1, &QTimer::timeout, this, &frmPicInfomation::startUp);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(200);
    // A toggle refills the grid from this timer, 200 ms after the press, under a wait cursor.
    connect(Timer2, &QTimer::timeout, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FillPictureInfoGrid();
        QApplication::restoreOverrideCursor();
    });
    Timer1->start();
}

// The title and comment rows are two and three lines high, the others one; a longer text
// (a comment, a long file name) gets the lines it needs, so that no line of it is cut.
// Then the grid fits its rows and the window the grid.
void frmPicInfomation::fitGridToTexts()
{
    FlexGrid& g = *MSFlexGrid1;
    for (int r = 1; r < g.rows(); ++r) {
        // With a unit of 255 twips, row 3 starts at 510 and row 4 at 765 before fitRowToText grows
        // them for longer text.
        g.setRowHeight(r, m_rowUnit * (r == 3 ? 2 : r == 4 ? 3 : 1));
        g.fitRowToText(r, 1);
    }
    const int last = g.rows() - 1;
    // The bottom of the last row plus a 60-twip margin gives the grid's height in twips.
    const double gridHeight = g.model().rowPos(last) + g.rowHeight(last) + 60;
    placeTwips(MSFlexGrid1, kGridLeft, 0, kGridWidth, int(gridHeight));
    // The grid's right edge (the design lets the window's border cover it).
    // A picture that cannot be shown whole says so below the camera button's place.
    const double least = m_pictureState.isEmpty() ? 3135 : 4335;
    // The window is as wide as the grid's right edge and as tall as the larger of the grid and the
    // least height.
    setFixedSize(twipsToPixels(kGridLeft + kGridWidth), std::max(twipsToPixels(gridHeight), twipsToPixels(least)));
}

void frmPicInfomation::loadThumbnail()
{
    for (const QString& file : PicInfoRules::thumbnailCandidates(m_place, m_info.FileName)) {
        // Only a candidate that SafeDir reports as an existing file is opened; the first one found
        // ends the search.
        if (orvi::SafeDir(file, orvi::kMaskFiles).isEmpty())
            continue;
        QImage image(file);
        // A thumbnail that cannot be read leaves the picture empty.
        if (image.isNull())
            return;
        m_thumbnail = image;
        const int w = pictureTwips(image.width());
        const int h = pictureTwips(image.height());
        // Centred in a 2400 × 1800 twip area that starts 720 twips down. A 160 × 120 image is 2398
        // × 1799 twips, so left = round(1.0) = 1 and top = 720 + round(0.5) = 720, since half
        // rounds to even.
        placeTwips(Image1, int(roundHalfEven((2400 - w) / 2.0)), 720 + int(roundHalfEven((1800 - h) / 2.0)), w, h);
        Image1->setPixmap(QPixmap::fromImage(image));
        return;
    }
}

void frmPicInfomation::checkPicture()
{
    if (m_PicFilePath.isEmpty())
        return;
    // Decoded at the thumbnail's size on a job thread: a huge picture never holds the window.
    QPointer<frmPicInfomation> self(this);
    const QString path = m_PicFilePath;
    jobThreadPool().start([self, path] {
        const ImageLoad load = loadImageForSize(path, QSize(160, 120));
        // Either a failure notice with the reason, or the reason the picture decoded only in part;
        // it is empty when the picture decoded whole.
        const QString state = !load.ok()
                                  ? QStringLiteral("この写真は表示できません\n") + imageReasonForUser(load.result)
                                  : incompleteReasonForUser(load.incomplete);
        QMetaObject::invokeMethod(
            qApp,
            [self, state] {
                if (self)
                    self->showPictureState(state);
            },
            Qt::QueuedConnection);
    });
}

void frmPicInfomation::showPictureState(const QString& state)
{
    m_pictureState = state;
    lblPictureState->setText(state);
    lblPictureState->setVisible(!state.isEmpty());
    // Only a non-empty state grows the window to at least 4335 twips; the window is never shrunk
    // again.
    if (!state.isEmpty()) {
        lblPictureState->setStyleSheet(QStringLiteral("color: #b00000"));
        setFixedSize(width(), std::max(height(), twipsToPixels(4335)));
    }
}

void frmPicInfomation::startUp()
{
    Timer1->stop();
    double date = 0;
    // An empty path skips the read; m_ExifDate keeps 0 when no date is found.
    m_ExifFound = !m_PicFilePath.isEmpty() && orvi::ReadTakeDate(m_PicFilePath, date);
    if (m_ExifFound)
        m_ExifDate = date;
    Command1[2]->setVisible(m_ExifFound);
    FillPictureInfoGrid();
}

void frmPicInfomation::FillPictureInfoGrid()
{
    FlexGrid& g = *MSFlexGrid1;
    g.setRedraw(false);
    // setRow/setCol are used below to address each cell's alignment and colour, so the current
    // cell and the selection are saved here and restored afterwards.
    const int row = g.row(), rowSel = g.rowSel(), col = g.col(), colSel = g.colSel();
    const QList<PicInfoRow> rows = PicInfoRules::rows(m_info, m_ExifFound, m_ExifDate, isReadOnlyFile(m_PicFilePath));
    // Filling stops at the shorter of the rule rows and the grid rows.
    for (int r = 0; r < rows.size() && r < g.rows(); ++r) {
        g.setTextMatrix(r, 0, rows[r].item);
        g.setTextMatrix(r, 1, rows[r].content);
        g.setRow(r);
        g.setCol(1);
        g.setCellAlignment(rows[r].leftTop ? GridAlign::LeftTop : GridAlign::CenterCenter);
        if (rows[r].buttonFace)
            g.setCellBackColor(orvi::kButtonFaceColor);
    }
    g.setRow(0);
    g.setCol(0);
    g.setCellAlignment(GridAlign::CenterCenter);
    g.setRow(row);
    g.setCol(col);
    g.setRowSel(rowSel);
    g.setColSel(colSel);
    fitGridToTexts();
    g.setRedraw(true);
}

void frmPicInfomation::gridMouseDown(int button, int shift, double x, double y)
{
    (void)button;
    (void)shift;
    (void)x;
    (void)y;
    // A read-only place opens no box at all, not even a read-only one; trash mode still hides an
    // open box.
    if (m_place.readOnly())
        return;
    const bool wasShown = Text1->isVisible();
    hideBox();
    if (m_place.trashMode())
        return;
    // An open box on rows 2..4 is committed before the new press takes effect; a date that is not
    // accepted shows the message and opens nothing for the pressed cell.
    if (wasShown && m_EditCol == 1 && m_EditRow >= 2 && m_EditRow <= 4) {
        const auto done = PicInfoRules::commit(m_info, m_EditRow, Text1->toPlainText());
        if (done == PicInfoRules::Commit::BadDate) {
            msgBox(PicInfoRules::badDateMessage(), MsgButtons::OK, QApplication::applicationName());
            return;
        }
        FillPictureInfoGrid();
    }
    // The pressed cell is taken from the grid's current cell, which the grid has already moved by
    // the time this handler runs.
    m_EditRow = MSFlexGrid1->row();
    m_EditCol = MSFlexGrid1->col();
    if (m_EditCol != 1)
        return;
    const auto action = PicInfoRules::actionOf(m_EditRow);
    switch (action) {
    case PicInfoRules::CellAction::ReadOnlyBox:
    case PicInfoRules::CellAction::EditBox:
        showBox(m_EditRow);
        break;
    case PicInfoRules::CellAction::ToggleOverScan:
    case PicInfoRules::CellAction::ToggleFileName:
    case PicInfoRules::CellAction::ToggleDate:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PicInfoRules::toggle(m_info, action);
        QApplication::restoreOverrideCursor();
        Timer2->start();
        break;
    case PicInfoRules::CellAction::None:
        break;
    }
}

void frmPicInfomation::gridMouseMove(int button, int shift, double x, double y)
{
    (void)button;
    (void)shift;
    if (m_place.trashMode())
        return;
    const FlexGrid& g = *MSFlexGrid1;
    const double left = g.colPos(1);
    const bool inColumn = x > left && x < left + g.colWidth(1);
    const bool rows2to4 = inColumn && y > g.rowPos(2) && y < g.rowPos(5);
    const bool row8 = inColumn && y > g.rowPos(8) && y < g.rowPos(8) + g.rowHeight(8);
    MSFlexGrid1->setToolTipText(PicInfoRules::toolTipFor(rows2to4, row8));
}

void frmPicInfomation::showBox(int row)
{
    const FlexGrid& g = *MSFlexGrid1;
    const QRect grid = MSFlexGrid1->geometry();
    // The cell's twip position within the grid becomes pixels, offset by the grid's own origin.
    Text1->setGeometry(grid.left() + twipsToPixels(g.cellLeft()), grid.top() + twipsToPixels(g.cellTop()),
                       twipsToPixels(g.cellWidth()), twipsToPixels(g.cellHeight()));
    const bool editable = PicInfoRules::actionOf(row) == PicInfoRules::CellAction::EditBox;
    Text1->setReadOnly(!editable);
    Text1->setFrameShape(editable ? QFrame::StyledPanel : QFrame::NoFrame);
    Text1->setPlainText(PicInfoRules::boxText(m_info, row));
    QTextOption option = Text1->document()->defaultTextOption();
    option.setAlignment(PicInfoRules::boxCentred(row) ? Qt::AlignHCenter : Qt::AlignLeft);
    Text1->document()->setDefaultTextOption(option);
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    Text1->selectAll();
}

void frmPicInfomation::hideBox()
{
    // Hiding is no leaving of the box: only a real loss of focus commits.
    m_inCommit = true;
    Text1->hide();
    m_inCommit = false;
}

bool frmPicInfomation::takesText(int row, int col) const
{
    return !m_place.readOnly() && !m_place.trashMode() && col == 1 &&
           PicInfoRules::actionOf(row) == PicInfoRules::CellAction::EditBox;
}

bool frmPicInfomation::commitBox()
{
    if (m_inCommit || !Text1->isVisible())
        return false;
    m_inCommit = true;
    // When the edit column is not 1, row 0 is handed to commit. Any result other than Done or
    // BadDate leaves the box up and returns false.
    const auto done = PicInfoRules::commit(m_info, m_EditCol == 1 ? m_EditRow : 0, Text1->toPlainText());
    bool committed = false;
    if (done == PicInfoRules::Commit::BadDate) {
        msgBox(PicInfoRules::badDateMessage(), MsgButtons::OK, QApplication::applicationName());
        // Focus goes back to the box so that the date can be corrected.
        Text1->setFocus();
    } else if (done == PicInfoRules::Commit::Done) {
        Text1->hide();
        FillPictureInfoGrid();
        MSFlexGrid1->setFocus();
        committed = true;
    }
    m_inCommit = false;
    return committed;
}

bool frmPicInfomation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 || watched == Text1->viewport()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter is consumed even when the commit is refused, so it never reaches the grid.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitBox();
                return true;
            }
            if (TabToNextCell(event,
                              [this] {
                                  // A read-only box is only hidden, and Tab then moves on; an
                                  // editor must commit before the move.
                                  if (Text1->isReadOnly())
                                      hideBox();
                                  return Text1->isHidden() || commitBox();
                              },
                              {MSFlexGrid1, [this](int row, int col) { return takesText(row, col); }}))
                return true;
            break;
        }
        case QEvent::MouseButtonDblClick:
            commitBox();
            return true;
        // A double click commits, and the event is consumed.
        case QEvent::FocusOut:
            // A press in the grid commits through the grid's own handling.
            if (watched == Text1 && QApplication::focusWidget() != MSFlexGrid1 && !FocusGoesToOwnMenu(Text1, event))
                commitBox();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPicInfomation::help()
{
    // Hides the box without committing, so uncommitted text is dropped before the help shows.
    hideBox();
    msgBox(PicInfoRules::helpText(m_place, m_ExifFound), MsgButtons::OK, PicInfoRules::helpTitle(m_place));
}

void frmPicInfomation::cameraInfo()
{
    hideBox();
    // Nothing happens until setCameraInfoWindow has supplied a window.
    if (m_cameraInfo)
        m_cameraInfo(this);
}

} // namespace zv
