// frmPicsTable, the window itself: its controls and their layout as the window is resized, the
// command buttons, the table's print preview and printing, and the trash's restore, delete
// and empty commands. What the cells show and how they are edited is in frmPicsTableCells.cpp.

#include "app/picturetools/info/frmPicsTable.h"

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/albumhandback.h"
#include "app/foundation/internaltrash.h"
#include "app/foundation/makergrid.h"
#include "app/foundation/textdrawing.h"
#include "app/foundation/typedtext.h"
#include "app/picturetools/info/trashtablerules.h"
#include "platform/controls/elidedlabel.h"
#include "platform/grid/flexgrid.h"
#include "platform/printing/pdfnotice.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"
#include "platform/text/fontalias.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace zv {

namespace {

const QString kFontFace = QStringLiteral("ＭＳ Ｐゴシック");
constexpr double kFontPoints = 9;
// The window frame's share of the designed outer size: the client area is smaller.
constexpr int kFrameWidth = 90;
constexpr int kFrameHeight = 405;

// A caption too wide for its button is broken at its runs of blanks into lines, as the
// Windows button did; the lines then take a smaller font so two fit the button's height.
void setButtonCaption(QPushButton* button, const QString& caption)
{
    const QFontMetrics metrics(button->font());
    if (metrics.horizontalAdvance(caption) <= button->width() - 8) {
        button->setText(caption);
        return;
    }
    static const QRegularExpression blanks(QStringLiteral("[ 　]+"));
    const QStringList lines = caption.trimmed().split(blanks, Qt::SkipEmptyParts);
    QFont small = button->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    button->setFont(small);
    button->setText(lines.join(QLatin1Char('\n')));
}

} // namespace

frmPicsTable::frmPicsTable(PicsTableInput& input, QWidget* parent)
    : QDialog(parent), m_in(input), m_trash(input.trashMode()), m_measure(QSize(1, 1))
{
    setObjectName(QStringLiteral("frmPicsTable"));
    setWindowTitle(QStringLiteral("画像ファイルテーブル(多目的用)"));
    // The dialog asks for a title, a maximise button and a close box, and no minimise button; the
    // close box closes through reject() and so reaches done() as the buttons do.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The same face and size go to the dialog's font and to m_measure, whose measured text width
    // sizes the trash's selection column.
    QFont font(fontFamilyFor(kFontFace));
    font.setPointSizeF(kFontPoints);
    setFont(font);
    m_measure.setFontName(kFontFace);
    m_measure.setFontSize(kFontPoints);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setWordWrap(true);
    // Only buttons 0 and 5 have fixed captions; buttons 1 to 4 take theirs from TableCmdCaption
    // further down.
    const QString fixedCaptions[2] = {QStringLiteral("閉じる"), QStringLiteral("ヘルプ")};
    for (int i = 0; i < 6; ++i) {
        Command1[i] = new QPushButton(this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        // Button 0 sits at 120 twips and the others step 1320 apart from 1440, so buttons 1 to 5
        // start at 1440, 2760, 4080, 5400 and 6720. The help button is placed again later at
        // places.helpLeft.
        placeTwips(Command1[i], i == 0 ? 120 : 1440 + 1320 * (i - 1), 120, 1215, 495);
    }
    Command1[0]->setText(fixedCaptions[0]);
    Command1[5]->setText(fixedCaptions[1]);
    // The index is captured by value, so each button reports its own slot to Command1_Click.
    for (int i = 0; i < 6; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });

    // The table's print preview stands where the grid is; its page buttons beside the help.
    VSPrinter1 = new PrintControl(this);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    // The preview stays hidden until the first print click swaps it in for the grid.
    VSPrinter1->hide();
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Command2[0] = new QPushButton(QStringLiteral("◀"), Frame1);
    Command2[1] = new QPushButton(QStringLiteral("▶"), Frame1);
    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 2; ++i) {
        Command2[i]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        Command2[i]->setAutoDefault(false);
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    // The page buttons and the page label fill 0–600, 660–1560 and 1620–2220 twips, which is the
    // 2220-twip width Form_Resize gives Frame1.
    placeTwips(Command2[0], 0, 0, 600, 495);
    placeTwips(Label1, 660, 0, 900, 495);
    placeTwips(Command2[1], 1620, 0, 600, 495);
    Frame1->hide();

    // The read-only information box beside the buttons is shown only in album mode, further down.
    Text2 = new TypedTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFrameShape(QFrame::NoFrame);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setStyleSheet(QStringLiteral("background: palette(button);"));
    Text2->hide();

    Text1 = new TypedPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->hide();
    // The filter is installed on the edit and on its viewport, because mouse events reach the
    // viewport. eventFilter uses them for Enter, Tab, double click and focus loss.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    // Escape drops what was typed in the box, and only that.
    CancelEditOnEscape(Text1, MSFlexGrid1);
    // The album's information file holds titles and comments in CP932: a character it cannot
    // hold is left out as it is typed, named beside the box, and the keys that follow stay.
    RefuseUnstorableAsTyped(
        Text1,
        [this] {
            // The lambda reads m_EditCol each time it runs, so it names the field of whatever cell
            // the box was last opened on. Any column other than 4 or 5 gives an empty name.
            return m_EditCol == 4   ? QStringLiteral("タイトル")
                   : m_EditCol == 5 ? QStringLiteral("コメント")
                                    : QString();
        },
        TypedKind::FreeText, QGuiApplication::applicationDisplayName());

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        Panel[i] = new ElidedLabel(StatusBar1);
        Panel[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        Panel[i]->setFrameShape(QFrame::StyledPanel);
        // A button release on either panel is caught in eventFilter: panel 0 prompts for the album
        // title and panel 1 for the album comment.
        Panel[i]->installEventFilter(this);
        // With stretch factors 1 and 2, the comment panel gets twice the spare width of the title
        // panel.
        StatusBar1->addWidget(Panel[i], i == 0 ? 1 : 2);
    }

    // Load: nothing below runs the resizing rules.
    m_TableLoading = true;
    const orvi::AlbumInfo empty;
    // With no album handed in, the captions and the info box are built from a default-constructed
    // record instead.
    const orvi::AlbumInfo& album = m_in.TableAlbum ? *m_in.TableAlbum : empty;
    // The status bar, with its title and comment panels, exists only in album mode.
    if (!m_trash) {
        StatusBar1->show();
        setWindowTitle(PicsTableRules::albumCaption(m_in.TableCaption, album));
    } else {
        StatusBar1->hide();
        setWindowTitle(PicsTableRules::trashCaption(m_in.TableCaption, m_in.TrashN));
        // The heading's width plus the cell's inner margin (the 120 that wrapping leaves),
        // so the two characters stay on one line in the grid.
        m_SelColWidth = int(roundHalfEven(m_measure.textWidth(QStringLiteral("選択")))) + 120;
    }

    // A negative left from buttonPlaces hides the button in that slot. Captions 0 to 3 go to
    // buttons 1 to 4 whether or not they are shown.
    const PicsTableRules::ButtonPlaces places = PicsTableRules::buttonPlaces(m_in.TableCmdCaption);
    for (int k = 0; k < 4; ++k) {
        const bool shown = places.lefts[size_t(k)] >= 0;
        setButtonCaption(Command1[k + 1], m_in.TableCmdCaption[size_t(k)]);
        Command1[k + 1]->setVisible(shown);
    }
    placeTwips(Command1[5], places.helpLeft, 120, 1215, 495);

    // Worked example: album mode resizes to 9930−90 = 9840 by 6780+750−405 = 7125 twips, and trash
    // mode to 12540 by the same height.
    int formWidth = 9930;
    const int formHeight = 6780;
    if (!m_trash) {
        m_MinGridWidth = 8655;
        m_MinGridHeight = 5255;
    } else {
        formWidth = 12630;
        m_MinGridWidth = 12555;
        m_MinGridHeight = 5755;
    }
    resize(twipsToPixels(formWidth - kFrameWidth), twipsToPixels(formHeight + 750 - kFrameHeight));
    // The grid starts at 720 twips, below the button row, which ends at 120+495 = 615.
    placeTwips(MSFlexGrid1, 0, 720, m_MinGridWidth, m_MinGridHeight);

    if (!m_trash) {
        // The box starts 120 twips past the help button's right edge (its left plus 1215) and runs
        // to 60 twips short of the window's right side, never below zero width.
        const double left = places.helpLeft + 1215 + 120;
        placeTwips(Text2, left, 60, std::max(0.0, pixelsToTwips(width()) - left - 60), 615);
        Text2->setPlainText(PicsTableRules::infoBoxText(m_in.AlbumInfoFolder, album));
        Text2->setLineWrapMode(QTextEdit::NoWrap);
        // The Japanese font's line gap would push the third line out of the box: the lines
        // are set as close as the box needs.
        Text2->document()->setDocumentMargin(0);
        QTextCursor all(Text2->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat lines;
        // Each line's height is the smaller of the font's height and a third of the box's height,
        // so three lines always fit the 615-twip box.
        lines.setLineHeight(std::min<double>(QFontMetrics(font).height(), Text2->height() / 3.0),
                            QTextBlockFormat::FixedHeight);
        all.mergeBlockFormat(lines);
        Text2->show();
    }

    const QList<PicsTableColumn> columns =
        m_trash ? PicsTableRules::trashColumns(m_SelColWidth) : PicsTableRules::albumColumns();
    // The column list decides the column count; the trash list also carries the selection column
    // sized by m_SelColWidth.
    MSFlexGrid1->setCols(int(columns.size()));
    // Two lines of a wrapped cell must fit a row; the Japanese font's lines are taller
    // than the least row height allows for.
    const double twoLines = (2 * QFontMetrics(MSFlexGrid1->font()).lineSpacing() + 6) * MSFlexGrid1->twipsPerPixel();
    // twoLines is two line spacings plus 6 pixels, converted to twips. The larger of it and the
    // rules' minimum becomes the grid's least row height.
    MSFlexGrid1->setRowHeightMin(std::max<double>(PicsTableRules::kRowHeightMin, twoLines));
    // Only the heading row exists here; FillPicsTable adds one row per picture or entry.
    MSFlexGrid1->setRows(1);
    for (int c = 0; c < columns.size(); ++c) {
        MSFlexGrid1->setColWidth(c, columns[c].width);
        MSFlexGrid1->setColAlignment(c, columns[c].alignment);
        MSFlexGrid1->setTextMatrix(0, c, columns[c].heading);
        // Making (0, c) the current cell lets setCellAlignment centre the heading alone, while
        // setColAlignment governs that column's data rows.
        MSFlexGrid1->setRow(0);
        MSFlexGrid1->setCol(c);
        MSFlexGrid1->setCellAlignment(GridAlign::CenterCenter);
    }
    if (m_trash) {
        // One 0 (unmarked) per trash entry; a negative TrashN gives an empty list.
        m_TrashSelected = QList<int>(std::max(0, m_in.TrashN), 0);
        m_TrashRestoreN = 0;
        m_TrashRestoreNos.clear();
    }

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The window takes 49% of the spare screen space on each side. For example, a
        // 1920-pixel-wide screen and a 656-pixel window give x = 619.
        move(area.x() + int((area.width() - width()) * 0.49), area.y() + int((area.height() - height()) * 0.49));
    }

    // The press's coordinates are dropped; gridMouseDown reads the grid's current row and column
    // instead.
    connect(MSFlexGrid1, &FlexGrid::mouseDown, this, [this](int, int, double, double) { gridMouseDown(); });
    // Tab moves between the cells that take text; typing on one opens it as a click does.
    TabBetweenTextCells(textCells());
    StartEditingOnTyping(MSFlexGrid1, [this]() -> QPlainTextEdit* {
        const int row = MSFlexGrid1->row(), col = MSFlexGrid1->col();
        // Typing opens nothing when the box is already open, a range is selected, or the cell
        // takes no text. The grid then keeps the key.
        if (!Text1->isHidden() || row != MSFlexGrid1->rowSel() || col != MSFlexGrid1->colSel() || !takesText(row, col))
            return nullptr;
        // boxWasVisible is false here, so opening by typing never commits an earlier box.
        pictureCellPressed(row, col, false, QString());
        // A date typed replaces the date; a text goes on after the cell's own.
        if (col == 3)
            Text1->selectAll();
        else
            Text1->moveCursor(QTextCursor::End);
        // The returned box receives the keystroke that opened it.
        return Text1;
    });
    connect(MSFlexGrid1, &FlexGrid::mouseMove, this, [this](int, int, double x, double y) { gridMouseMove(x, y); });
    connect(MSFlexGrid1, &FlexGrid::scroll, this, [this] {
        if (Text1->hasFocus())
            commitFromBox();
        // After a scroll the box would float over the wrong cell, so it is committed if it has
        // focus and then closed.
        hideBox();
    });

    // Form_Resize returns early while this is set, so it is cleared before the first fill and the
    // explicit resize.
    m_TableLoading = false;
    FillPicsTable(-1);
    // The first resize applies the widths that follow the window's size.
    Form_Resize();

    // Records are handed back while the window is open only for a writable album with records and
    // a WriteBack target; every other case has no m_handBack.
    if (!m_trash && !m_in.readOnly() && m_in.TableAlbum && m_in.TablePics && m_in.WriteBack) {
        m_handBack = new AlbumRecordsHandBack(
            [this](orvi::AlbumInfo& album, orvi::PictureTable& pictures) {
                // While CommitTableEdit is running, the callback hands back nothing, so a
                // half-stored edit never leaves the window.
                if (m_committing)
                    return false;
                album = *m_in.TableAlbum;
                pictures = *m_in.TablePics;
                // The open box's text is laid over the copies, not over m_in's records, so an
                // unfinished edit is handed back without being committed.
                takeOpenBox(pictures);
                return true;
            },
            m_in.WriteBack, this);
        m_handBack->start();
    }
}

void frmPicsTable::keyPressEvent(QKeyEvent* event)
{
    // The table closes by its buttons and its close box; Escape, which drops a cell's typing,
    // never closes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting the key keeps QDialog from treating Escape as reject(). Escape with any
        // modifier still reaches QDialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPicsTable::done(int result)
{
    // The commit must come before hideBox: commitFromBox does nothing once the box is hidden.
    commitFromBox();
    hideBox();
    // The hand-back's timer is stopped before the dialog finishes, after the last edit was stored.
    if (m_handBack)
        m_handBack->stop();
    QDialog::done(result);
}

void frmPicsTable::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmPicsTable::Form_Resize()
{
    if (m_TableLoading)
        return;
    // In trash mode the hidden status bar gets zero height, so the grid can reach the window's
    // bottom.
    const int barHeight = StatusBar1->isVisible() || !m_trash ? StatusBar1->sizeHint().height() : 0;
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
    const double clientW = pixelsToTwips(width());
    const double clientH = pixelsToTwips(height());
    // Worked example: a 9840×7125-twip client gives a grid 9840 wide and 7125−990 = 6135 high;
    // below the designed minimums the grid keeps its minimum size instead.
    const double w = std::max<double>(roundHalfEven(clientW), m_MinGridWidth);
    const double h = std::max<double>(roundHalfEven(clientH - 750 - 240), m_MinGridHeight);
    placeTwips(MSFlexGrid1, 0, 720, w, h);
    // The preview always covers exactly the grid's area, so swapping the two moves nothing.
    VSPrinter1->setGeometry(MSFlexGrid1->geometry());
    Frame1->setGeometry(Command1[5]->geometry().right() + twipsToPixels(120), twipsToPixels(120), twipsToPixels(2220),
                        twipsToPixels(495));
    const PicsTableRules::FlexWidths widths = PicsTableRules::flexWidths(m_trash, w, m_SelColWidth);
    // Row heights are refitted only when a flexible column's width really changed, since
    // fitRowsToTexts remeasures every row.
    if (MSFlexGrid1->colWidth(widths.col1) != widths.width1 || MSFlexGrid1->colWidth(widths.col2) != widths.width2) {
        MSFlexGrid1->setRedraw(false);
        MSFlexGrid1->setColWidth(widths.col1, widths.width1);
        MSFlexGrid1->setColWidth(widths.col2, widths.width2);
        fitRowsToTexts(1, MSFlexGrid1->rows() - 1);
        MSFlexGrid1->setRedraw(true);
    }
    if (!m_trash) {
        const double left = pixelsToTwips(Text2->x());
        // The info box keeps its left edge and stretches to the window's right, but never below
        // 4335 twips.
        placeTwips(Text2, left, 60, std::max<double>(roundHalfEven(clientW - left - 60), 4335), 615);
    }
}

void frmPicsTable::Command1_Click(int index)
{
    switch (index) {
    case 0:
        // Closing clears every restore list, so the caller restores nothing after a plain close.
        m_TrashRestoreN = 0;
        m_TrashRestoreNos.clear();
        m_in.TrashRestoreNos.clear();
        accept();
        break;
    case 1:
        // Button 1 restores in trash mode and prints the table in album mode.
        if (m_trash)
            restoreClick();
        else
            tablePrintClick();
        break;
    case 2:
        if (m_trash) {
            deleteClick();
        } else if (m_in.TableAlbum && m_in.TablePics) {
            if (QClipboard* clip = QGuiApplication::clipboard()) {
                // The clipboard is cleared before the table's text is put on it.
                clip->clear();
                clip->setText(PicsTableRules::clipboardText(m_in.AlbumInfoFolder, *m_in.TableAlbum, *m_in.TablePics));
            }
        }
        break;
    // Button 3 only empties the trash; in album mode it, like button 4, does nothing here.
    case 3:
        if (m_trash)
            emptyClick();
        break;
    case 5: {
        const orvi::AlbumInfo empty;
        // Help uses an empty album record when none was handed in, as the constructor does.
        msgBox(PicsTableRules::helpText(m_trash), MsgButtons::OK,
               PicsTableRules::helpTitle(m_trash, windowTitle(), m_in.TableCaption,
                                         m_in.TableAlbum ? *m_in.TableAlbum : empty));
        break;
    }
    default:
        break;
    }
}

void frmPicsTable::Command2_Click(int index)
{
    const int pages = VSPrinter1->pageCount();
    if (pages < 1)
        return;
    // The page wraps around: with 3 pages, "next" from page 3 goes to page 1 and "previous" from
    // page 1 goes to page 3.
    int page = VSPrinter1->previewPage() + (index == 0 ? -1 : 1);
    if (page < 1)
        page = pages;
    if (page > pages)
        page = 1;
    VSPrinter1->setPreviewPage(page);
    Label1->setText(QStringLiteral("%1/%2").arg(page).arg(pages));
}

// Printing takes two clicks: the first shows the preview and relabels button 1, and the second
// asks, prints on Yes, and then brings the grid back.
void frmPicsTable::tablePrintClick()
{
    if (!m_in.TableAlbum || !m_in.TablePics)
        return;
    if (m_in.NonEdgePrint)
        *m_in.NonEdgePrint = 0;
    // The box's edit is stored before the grid is hidden, so the preview shows it.
    commitFromBox();
    hideBox();
    MSFlexGrid1->hide();
    VSPrinter1->show();
    if (m_PreviewShown == 0) {
        m_PreviewShown = 1;
        Command1[1]->setText(QStringLiteral("表印刷実行？"));
        Command1[1]->setStyleSheet(QStringLiteral("background-color: rgb(200, 200, 200);"));
        PreviewPicsTable();
        return;
    }
    if (msgBox(QStringLiteral("印刷を実行しますか？"), MsgButtons::YesNo, QStringLiteral("一覧表印刷"), MsgIcon::None,
               2) == MsgResult::Yes)
        PrintPicsTable();
    // On Yes or No alike, the window returns to the grid and the info box.
    m_PreviewShown = 0;
    Command1[1]->setText(QStringLiteral("表印刷"));
    Command1[1]->setStyleSheet(QString());
    MSFlexGrid1->show();
    VSPrinter1->hide();
    Frame1->hide();
    Text2->show();
}

void frmPicsTable::buildPrintedTable(PrintControl& control) const
{
    const orvi::AlbumInfo& album = *m_in.TableAlbum;
    // The picture count is clamped to 0..kMaxPictures, so the loop below never indexes past the
    // picture table.
    const int n = std::clamp<int>(album.PicN, 0, orvi::kMaxPictures);
    control.startDoc();
    control.startTable();
    constexpr double kMargin = 1133.3334; // 20 mm
    control.setMarginLeft(kMargin);
    control.setMarginRight(0);
    control.setMarginTop(kMargin);
    control.setMarginBottom(kMargin);
    control.setCurrentY(kMargin);
    // The rows are the title, the headings, and then one row per picture: picture p lands in row
    // p+3.
    control.setTableSize(6, n + 2);
    const std::array<double, 6> widths = PicsTableRules::printWidths();
    for (int c = 1; c <= 6; ++c)
        control.setTableColWidth(c, widths[size_t(c - 1)]);
    control.setFontSize(14);
    // The title spans all six columns at 14 points; the text set after it goes back to 9 points.
    control.setTableCellSpan(1, 1, 6);
    control.setTableCellAlign(1, 1, TableAlign::CentreMiddle);
    control.setTableCellBold(1, 1, true);
    control.setTableCellText(1, 1, PicsTableRules::printTitle(m_in.OpenAlbFolder));
    control.setFontSize(9);
    const QStringList headings = PicsTableRules::printHeadings();
    for (int c = 1; c <= 6; ++c) {
        control.setTableCellText(2, c, headings[c - 1]);
        control.setTableCellAlign(2, c, TableAlign::CentreMiddle);
    }
    for (int p = 0; p < n; ++p) {
        const QStringList cells = PicsTableRules::printCells(p, (*m_in.TablePics)[size_t(p)]);
        for (int c = 1; c <= 6; ++c)
            control.setTableCellText(p + 3, c, cells[c - 1]);
    }
    control.setTableBorder(BorderOutline | BorderRows | BorderColumns);
    control.endTable();
}

void frmPicsTable::PreviewPicsTable()
{
    // The page count comes back negative on failure, in which case the grid stays hidden behind
    // the preview.
    const int pages = previewOnPaperOf(*VSPrinter1, m_in.Printer, [this](PrintControl& c) { buildPrintedTable(c); });
    if (pages < 0) {
        msgBox(QStringLiteral("表印刷プレビューでエラーを起こしました。"), MsgButtons::OK,
               QApplication::applicationName());
        return;
    }
    // A single page needs no page buttons, so the info box returns (album mode only). With more
    // pages the page buttons take its place beside the help button.
    if (pages < 2) {
        Frame1->hide();
        Text2->setVisible(!m_trash);
    } else {
        Label1->setText(QStringLiteral("1/%1").arg(pages));
        Text2->hide();
        Frame1->show();
    }
}

void frmPicsTable::PrintPicsTable()
{
    // Printing goes to the caller's printer control when there is one, and otherwise to the
    // preview control.
    PrintControl& control = m_in.Printer ? *m_in.Printer : *VSPrinter1;
    const bool printed = printOnSharedControl(control, PicsTableRules::printTitle(m_in.OpenAlbFolder),
                                              [this](PrintControl& c) { buildPrintedTable(c); });
    TellPrintOutcome(control, printed, QStringLiteral("表印刷でエラーを起こしました。"),
                     QApplication::applicationName());
}

void frmPicsTable::restoreClick()
{
    if (m_in.TrashN <= 0)
        return;
    // The chosen entries come from the marks or from the grid's current selection.
    const QList<int> chosen = TrashTableRules::chosenEntries(m_TrashSelected, m_in.TrashN, MSFlexGrid1->col(),
                                                             MSFlexGrid1->row(), MSFlexGrid1->rowSel());
    if (chosen.isEmpty()) {
        msgBox(TrashTableRules::nothingToRestore(), MsgButtons::OK, TrashTableRules::restoreTitle());
        return;
    }
    if (msgBox(TrashTableRules::restoreQuestion(chosen), MsgButtons::OKCancel, TrashTableRules::restoreTitle(),
               MsgIcon::None, 2) != MsgResult::OK)
        return;
    // The choice is stored both here and in the input; the caller restores after the window
    // closes.
    m_TrashRestoreNos = chosen;
    m_TrashRestoreN = int(chosen.size());
    m_in.TrashRestoreNos = chosen;
    accept();
}

void frmPicsTable::deleteClick()
{
    if (m_in.TrashN <= 0 || !m_in.Trash)
        return;
    const QList<int> chosen = TrashTableRules::chosenEntries(m_TrashSelected, m_in.TrashN, MSFlexGrid1->col(),
                                                             MSFlexGrid1->row(), MSFlexGrid1->rowSel());
    if (chosen.isEmpty()) {
        msgBox(TrashTableRules::nothingToDelete(), MsgButtons::OK, TrashTableRules::deleteTitle());
        return;
    }
    if (msgBox(TrashTableRules::deleteQuestion(chosen), MsgButtons::OKCancel, TrashTableRules::deleteTitle(),
               MsgIcon::None, 2) != MsgResult::OK)
        return;
    // The names are read before the table closes up.
    QStringList names;
    // The names are collected in the same order as chosen, so a kept entry's name is found by its
    // position in chosen.
    for (int k : chosen)
        names << (*m_in.Entries)[size_t(k)].PicInfo.FileName;
    const InternalTrash::Deletion done = m_in.Trash->DeleteTrashPictures(chosen);
    // The count is reread from the trash, and every mark is reset because entry numbers shift
    // after a deletion.
    m_in.TrashN = m_in.Trash->TrashN();
    m_TrashSelected = QList<int>(std::max(0, m_in.TrashN), 0);
    // A failure message appears when any entry was kept or the trash could not be saved.
    if (!done.kept.isEmpty() || !done.saved) {
        QStringList keptNames;
        for (int k : done.kept)
            keptNames << names.value(int(chosen.indexOf(k)));
        msgBox(TrashTableRules::deleteFailure(keptNames, done.saved), MsgButtons::OK, TrashTableRules::deleteTitle());
    }
    setWindowTitle(PicsTableRules::trashCaption(m_in.TableCaption, m_in.TrashN));
    // The drag that chose rows is over: the grid's selection is the current cell again.
    MSFlexGrid1->setRow(std::min(MSFlexGrid1->row(), m_in.TrashN));
    MSFlexGrid1->setRowSel(MSFlexGrid1->row());
    FillPicsTable(-1);
}

void frmPicsTable::emptyClick()
{
    if (m_in.TrashN <= 0 || !m_in.Trash)
        return;
    if (msgBox(TrashTableRules::emptyQuestion(), MsgButtons::OKCancel, TrashTableRules::emptyTitle(), MsgIcon::None,
               2) != MsgResult::OK)
        return;
    // Even when emptying fails, the window reports an empty trash and no restore, then closes.
    if (!m_in.Trash->EmptyTrash())
        msgBox(TrashTableRules::emptyFailure(), MsgButtons::OK, TrashTableRules::emptyTitle());
    m_in.TrashN = 0;
    m_TrashRestoreN = 0;
    m_TrashRestoreNos.clear();
    m_in.TrashRestoreNos.clear();
    accept();
}

} // namespace zv
