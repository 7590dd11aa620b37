// frmPicsTable's cells: what each row of the grid shows (the album's pictures or the trash's
// entries), and how a press on a cell, the edit box laid over it, its commit, the picture's
// information window and the status bar's panels change them. The window's layout, buttons,
// printing and trash commands are in frmPicsTable.cpp.

#include "app/picturetools/info/frmPicsTable.h"

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/albumhandback.h"
#include "app/foundation/makergrid.h"
#include "app/foundation/typedtext.h"
#include "app/picturetools/camera/frmCameraInfo.h"
#include "app/picturetools/info/frmPicInfomation.h"
#include "control/base/olevariant.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace zv {

namespace {

// The date a date box holds: the cell's own value while the box still means what it showed
// (the box shows whole seconds), so that a box opened and left changes nothing; nothing while
// it holds no date.
std::optional<double> dateOfBox(const QString& text, double cell)
{
    const std::optional<double> date = parseDateValueText(text);
    return date && date == parseDateValueText(PicsTableRules::dateText(cell)) ? cell : date;
}

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kHighlight = int32_t(0x8000000D);
constexpr int32_t kWindowBack = int32_t(0x80000005);

enum Look { Editable, CopyOnly, TrashView };

} // namespace

bool frmPicsTable::takesText(int row, int col) const
{
    return !m_trash && !m_in.readOnly() && m_in.TablePics && row >= 1 && row < MSFlexGrid1->rows() && col >= 3 &&
           col <= 5;
}

TextCells frmPicsTable::textCells()
{
    return {MSFlexGrid1, [this](int row, int col) { return takesText(row, col); }};
}

void frmPicsTable::takeOpenBox(orvi::PictureTable& pictures) const
{
    if (Text1->isHidden() || Text1->isReadOnly() || m_EditCol < 3 || m_EditCol > 5 || m_EditRowNo < 0 ||
        m_EditRowNo >= orvi::kMaxPictures)
        return;
    QString t = Text1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    orvi::PictureInfo& p = pictures[size_t(m_EditRowNo)];
    if (m_EditCol == 3) {
        // A date half typed is no date: the cell keeps its value until the box holds one.
        if (const std::optional<double> date = dateOfBox(t, p.TakeDate))
            p.TakeDate = *date;
        return;
    }
    // The box refuses what the file cannot hold as it is typed; what is left is stored as its
    // commit would store it.
    (m_EditCol == 4 ? p.Title : p.Comment) =
        StoredFormOf(withoutUnstorableCharacters(t, TypedKind::FreeText), TypedKind::FreeText);
}

// Texts go in whole: the grid breaks them into lines at the column's width of the moment,
// which follows the window's size.
void frmPicsTable::setCell(int row, int col, const QString& text)
{
    MSFlexGrid1->setTextMatrix(row, col, text);
}

void frmPicsTable::setThumbnail(int row, const orvi::PictureInfo& p)
{
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(1);
    QImage picture;
    for (const QString& file : PicsTableRules::thumbnailCandidates(m_in.AlbumInfoFolder, p.FileName)) {
        if (QFileInfo(file).isFile() && picture.load(file))
            break;
    }
    // A picture larger than the cell is made to fit, so the row shows it whole.
    const int cellW = twipsToPixels(MSFlexGrid1->colWidth(1)) - 4;
    const int cellH = twipsToPixels(PicsTableRules::kAlbumRowHeight) - 4;
    if (!picture.isNull() && (picture.width() > cellW || picture.height() > cellH) && cellW > 0 && cellH > 0)
        picture = picture.scaled(cellW, cellH, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    MSFlexGrid1->setCellPicture(picture);
    MSFlexGrid1->setCellPictureAlignment(GridAlign::CenterCenter);
}

void frmPicsTable::fillAlbumRow(int picNo, bool numberCell)
{
    const orvi::PictureInfo& p = (*m_in.TablePics)[size_t(picNo)];
    const int r = picNo + 1;
    if (numberCell) {
        MSFlexGrid1->setRowHeight(r, PicsTableRules::kAlbumRowHeight);
        setCell(r, 0, QString::number(picNo + 1));
        MSFlexGrid1->setRow(r);
        MSFlexGrid1->setCol(0);
        const bool index = picNo == m_in.TableAlbum->IndexPicNo;
        MSFlexGrid1->setCellForeColor(index ? kRed : 0);
        MSFlexGrid1->setCellFontBold(index);
    }
    setThumbnail(r, p);
    setCell(r, 2, p.FileName);
    setCell(r, 3, PicsTableRules::dateText(p.TakeDate));
    setCell(r, 4, p.Title);
    setCell(r, 5, p.Comment);
    setCell(r, 6, PicsTableRules::sizeText(p));
}

void frmPicsTable::fillTrashRow(int entry)
{
    const TrashEntry& e = (*m_in.Entries)[size_t(entry)];
    const int r = entry + 1;
    setCell(r, 0, QString::number(entry + 1));
    MSFlexGrid1->setRow(r);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setCellForeColor(0);
    MSFlexGrid1->setCellFontBold(false);
    setTrashMark(r, m_TrashSelected.value(entry) == -1);
    setCell(r, 2, e.OriginFolder);
    setCell(r, 3, e.PicInfo.FileName);
    setCell(r, 4, PicsTableRules::dateText(e.PicInfo.TakeDate));
    setCell(r, 5, e.PicInfo.Title);
    setCell(r, 6, e.PicInfo.Comment);
    setCell(r, 7, PicsTableRules::sizeText(e.PicInfo));
}

void frmPicsTable::setTrashMark(int row, bool marked)
{
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(1);
    MSFlexGrid1->setCellBackColor(marked ? kHighlight : kWindowBack);
}

void frmPicsTable::FillPicsTable(int row)
{
    MSFlexGrid1->setRedraw(false);
    const int keepRow = MSFlexGrid1->row();
    const int keepCol = MSFlexGrid1->col();
    const int keepColSel = MSFlexGrid1->colSel();
    if (m_trash) {
        // Never past the entries that were handed in.
        const int n = m_in.Entries ? std::clamp(m_in.TrashN, 0, int(m_in.Entries->size())) : 0;
        MSFlexGrid1->setRows(n + 1);
        for (int i = n - 1; i >= 0; --i)
            fillTrashRow(i);
    } else if (m_in.TableAlbum && m_in.TablePics) {
        const int n = std::clamp<int>(m_in.TableAlbum->PicN, 0, orvi::kMaxPictures);
        if (row == -1) {
            MSFlexGrid1->setRows(n + 1);
            for (int i = n - 1; i >= 0; --i)
                fillAlbumRow(i, true);
            Panel[0]->setText(m_in.TableAlbum->AlbTitle);
            Panel[1]->setText(m_in.TableAlbum->AlbComment);
        } else if (row >= 0 && row < n) {
            fillAlbumRow(row, false);
        }
    }
    if (row == -1)
        fitRowsToTexts(1, MSFlexGrid1->rows() - 1);
    else
        fitRowsToTexts(row + 1, row + 1);
    MSFlexGrid1->setRow(std::min(keepRow, MSFlexGrid1->rows() - 1));
    MSFlexGrid1->setCol(keepCol);
    MSFlexGrid1->setColSel(keepColSel);
    MSFlexGrid1->setRedraw(true);
}

// A row is as high as its thumbnail (two lines in the trash); a name, title or comment that
// needs more lines at the columns' widths of the moment gets them, rather than losing its
// last lines at the row's edge.
void frmPicsTable::fitRowsToTexts(int first, int last)
{
    const double height = m_trash ? MSFlexGrid1->rowHeightMin() : PicsTableRules::kAlbumRowHeight;
    for (int r = std::max(1, first); r <= last && r < MSFlexGrid1->rows(); ++r) {
        MSFlexGrid1->setRowHeight(r, height);
        MSFlexGrid1->fitRowToText(r);
    }
}

void frmPicsTable::RefreshPicsTableRow(int row)
{
    if (m_trash || !m_in.TablePics || row < 0 || row >= MSFlexGrid1->rows() - 1)
        return;
    MSFlexGrid1->setRedraw(false);
    const orvi::PictureInfo& p = (*m_in.TablePics)[size_t(row)];
    const int r = row + 1;
    MSFlexGrid1->setRow(r);
    setCell(r, 3, PicsTableRules::dateText(p.TakeDate));
    setCell(r, 4, p.Title);
    setCell(r, 5, p.Comment);
    fitRowsToTexts(r, r);
    MSFlexGrid1->setCol(5);
    MSFlexGrid1->setRedraw(true);
}

void frmPicsTable::gridMouseMove(double x, double y)
{
    if (m_trash)
        return;
    if (y < MSFlexGrid1->rowPos(1) || MSFlexGrid1->rows() < 2) {
        MSFlexGrid1->setToolTipText(QString());
        return;
    }
    const std::array<double, 4> lefts{MSFlexGrid1->colPos(1), MSFlexGrid1->colPos(2), MSFlexGrid1->colPos(3),
                                      MSFlexGrid1->colPos(6)};
    MSFlexGrid1->setToolTipText(PicsTableRules::toolTipAt(x, lefts));
}

void frmPicsTable::gridMouseDown()
{
    const bool wasVisible = Text1->isVisible();
    const QString typed = Text1->toPlainText();
    hideBox();
    if (m_trash)
        trashCellPressed(MSFlexGrid1->row(), MSFlexGrid1->col());
    else
        pictureCellPressed(MSFlexGrid1->row(), MSFlexGrid1->col(), wasVisible, typed);
}

void frmPicsTable::pictureCellPressed(int row, int col, bool boxWasVisible, const QString& typed)
{
    // What was typed in the box goes into its cell before another cell is chosen.
    if (!m_in.readOnly() && boxWasVisible && m_EditCol >= 3 && m_EditCol <= 5)
        CommitTableEdit(m_EditRowNo, m_EditCol, typed);
    m_EditCol = col;
    if (row < 1 || !m_in.TablePics)
        return;
    m_EditRowNo = row - 1;
    const orvi::PictureInfo& p = (*m_in.TablePics)[size_t(m_EditRowNo)];
    const bool editable = !m_in.readOnly();
    switch (col) {
    case 1:
        openInfoWindow(m_EditRowNo);
        break;
    case 2:
        showBox(p.FileName, CopyOnly, false);
        break;
    case 3:
        if (editable)
            showBox(PicsTableRules::dateText(p.TakeDate), Editable, true);
        break;
    case 4:
        if (editable)
            showBox(p.Title, Editable, false);
        break;
    case 5:
        if (editable)
            showBox(p.Comment, Editable, false);
        break;
    case 6:
        showBox(QString::number(p.PicWidth) + QStringLiteral("*\r\n") + QString::number(p.PicHeight), CopyOnly, false);
        break;
    default:
        break;
    }
}

void frmPicsTable::trashCellPressed(int row, int col)
{
    if (row < 1 || !m_in.Entries || row - 1 >= int(m_in.Entries->size()))
        return;
    const int n = row - 1;
    const orvi::PictureInfo& p = (*m_in.Entries)[size_t(n)].PicInfo;
    if (col == 1 && MSFlexGrid1->colSel() == 7) {
        m_EditRowNo = n;
        openInfoWindow(n);
        return;
    }
    if (col == 1) {
        // The first column marks and unmarks the entry.
        if (n < m_TrashSelected.size()) {
            m_TrashSelected[n] = m_TrashSelected[n] == -1 ? 0 : -1;
            setTrashMark(row, m_TrashSelected[n] == -1);
            MSFlexGrid1->setCol(1);
        }
        return;
    }
    m_EditRowNo = n;
    switch (col) {
    case 2:
        showBox((*m_in.Entries)[size_t(n)].OriginFolder, TrashView, false);
        break;
    case 3:
        showBox(p.FileName, TrashView, false);
        break;
    case 4:
        showBox(PicsTableRules::dateText(p.TakeDate), TrashView, true);
        break;
    case 5:
        showBox(p.Title, TrashView, false);
        break;
    case 6:
        showBox(p.Comment, TrashView, false);
        break;
    case 7:
        showBox(QString::number(p.PicWidth) + QStringLiteral("*\r\n") + QString::number(p.PicHeight), TrashView, false);
        break;
    default:
        break;
    }
}

void frmPicsTable::showBox(const QString& text, int look, bool centred)
{
    const QPoint at = MSFlexGrid1->pos();
    Text1->setGeometry(at.x() + twipsToPixels(MSFlexGrid1->cellLeft()), at.y() + twipsToPixels(MSFlexGrid1->cellTop()),
                       twipsToPixels(MSFlexGrid1->cellWidth()), twipsToPixels(MSFlexGrid1->cellHeight()));
    Text1->setReadOnly(look != Editable);
    Text1->setFrameShape(look == Editable ? QFrame::StyledPanel : QFrame::NoFrame);
    const char* back = look == Editable ? "#FFFFFF" : look == CopyOnly ? "#E0E0E0" : "palette(base)";
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; }").arg(QLatin1String(back)));
    QTextOption option = Text1->document()->defaultTextOption();
    option.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    Text1->document()->setDefaultTextOption(option);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(shown);
    if (look == CopyOnly)
        Text1->selectAll();
    Text1->show();
    Text1->raise();
    Text1->setFocus();
}

void frmPicsTable::hideBox()
{
    // Hiding takes the focus away; that loss is not an edit to store.
    m_committing = true;
    Text1->hide();
    m_committing = false;
}

void frmPicsTable::commitFromBox()
{
    const int col = MSFlexGrid1->col();
    if (m_committing || m_trash || m_in.readOnly() || !Text1->isVisible() || col < 3 || col > 5)
        return;
    CommitTableEdit(m_EditRowNo, col, Text1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void frmPicsTable::CommitTableEdit(int picNo, int col, const QString& text)
{
    if (!m_in.TablePics || picNo < 0 || picNo >= orvi::kMaxPictures)
        return;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    orvi::PictureInfo& p = (*m_in.TablePics)[size_t(picNo)];
    m_committing = true;
    if (col == 3) {
        const std::optional<double> date = dateOfBox(t, p.TakeDate);
        if (!date) {
            msgBox(QStringLiteral("日付の入力形式があっていません。"), MsgButtons::OK,
                   QGuiApplication::applicationDisplayName());
            m_committing = false;
            return;
        }
        p.TakeDate = *date;
    } else if (col == 4 || col == 5) {
        // The album's information file holds the text in CP932: what it cannot hold is left
        // out alone, named beside the box, and the rest stored.
        (col == 4 ? p.Title : p.Comment) =
            AcceptTypedText(Text1, col == 4 ? QStringLiteral("タイトル") : QStringLiteral("コメント"), t,
                            TypedKind::FreeText, QGuiApplication::applicationDisplayName());
    } else {
        m_committing = false;
        return;
    }
    Text1->hide();
    m_committing = false;
    FillPicsTable(picNo);
    MSFlexGrid1->setFocus();
    if (m_handBack)
        m_handBack->check();
}

void frmPicsTable::openInfoWindow(int number)
{
    PicInfoPlace place;
    place.PicInfoSource = m_in.PicInfoSource;
    place.InfoPicNo = number;
    place.AlbumOpenMode = m_in.AlbumOpenMode;
    place.OpenAlbFolder = m_in.OpenAlbFolder;
    place.AlbumInfoFolder = m_in.AlbumInfoFolder;
    orvi::PictureInfo record;
    if (m_trash) {
        place.TrashFolder = m_in.TrashFolder;
        place.TrashNo = m_in.TrashNos ? (*m_in.TrashNos)[size_t(number)] : number;
        place.TrashN = m_in.TrashN;
        record = (*m_in.Entries)[size_t(number)].PicInfo;
    } else {
        record = (*m_in.TablePics)[size_t(number)];
    }
    orvi::PictureInfo result = record;
    if (m_infoWindow) {
        result = m_infoWindow(place, record);
    } else {
        frmPicInfomation window(place, record, this);
        const QString path = PicInfoRules::pictureFilePath(place, record.FileName);
        window.setCameraInfoWindow([path](QWidget* parent) { frmCameraInfo::showFor(path, parent); });
        window.exec();
        result = window.CurPicInfo();
    }
    if (m_trash)
        return;
    orvi::PictureInfo& p = (*m_in.TablePics)[size_t(number)];
    if (result.TakeDate != p.TakeDate)
        p.TakeDate = result.TakeDate;
    // Texts exactly: a correction of letter case is the user's edit.
    if (result.Title != p.Title)
        p.Title = result.Title;
    if (result.Comment != p.Comment)
        p.Comment = result.Comment;
    if (result.NonOverScan != p.NonOverScan)
        p.NonOverScan = result.NonOverScan;
    if (orvi::variantText(result.OpPicInfo0) != orvi::variantText(p.OpPicInfo0))
        p.OpPicInfo0 = result.OpPicInfo0;
    if (orvi::variantText(result.OpPicInfo1) != orvi::variantText(p.OpPicInfo1))
        p.OpPicInfo1 = result.OpPicInfo1;
    RefreshPicsTableRow(number);
    if (m_handBack)
        m_handBack->check();
}

void frmPicsTable::statusPanelClick(int panel)
{
    if (m_trash || m_in.readOnly() || !m_in.TableAlbum)
        return;
    const bool title = panel == 1;
    QString& value = title ? m_in.TableAlbum->AlbTitle : m_in.TableAlbum->AlbComment;
    const QString prompt = (title ? QStringLiteral("アルバムタイトルを入力して下さい。")
                                  : QStringLiteral("アルバムコメントを入力して下さい。")) +
                           QStringLiteral("\r\n\r\n元の値 : ") + value;
    // The album's information file holds the text in CP932: one it cannot hold is refused
    // here, naming the field and the characters, and comes back as typed.
    const QString caption = title ? QStringLiteral("アルバムタイトル入力") : QStringLiteral("アルバムコメント入力");
    const QString answer =
        AskStorableText(InputBoxRequest{caption, prompt, value},
                        title ? QStringLiteral("アルバムタイトル") : QStringLiteral("アルバムコメント"),
                        TypedKind::FreeText, caption, [&value](const QString& a) -> std::optional<QString> {
                            const std::optional<QString> stored = PicsTableRules::statusAnswer(a);
                            return stored && *stored != value ? stored : std::nullopt;
                        });
    const std::optional<QString> stored = PicsTableRules::statusAnswer(answer);
    if (!stored)
        return;
    value = *stored;
    Panel[title ? 0 : 1]->setText(value);
    if (m_handBack)
        m_handBack->check();
}

bool frmPicsTable::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Panel[0] || watched == Panel[1]) && event->type() == QEvent::MouseButtonRelease) {
        statusPanelClick(watched == Panel[0] ? 1 : 2);
        return true;
    }
    if (watched == Text1 || watched == Text1->viewport()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitFromBox();
                return true; // Enter never breaks a line in the box
            }
            // Tab leaves the box as a click elsewhere does (a box that only shows closes).
            if (TabToNextCell(
                    event,
                    [this] {
                        if (Text1->isReadOnly())
                            hideBox();
                        commitFromBox();
                        return Text1->isHidden();
                    },
                    textCells()))
                return true;
            break;
        }
        case QEvent::MouseButtonDblClick:
            commitFromBox();
            return true;
        case QEvent::FocusOut: {
            // A click on the grid stores the edit itself, on the cell the box was opened on.
            QWidget* to = QApplication::focusWidget();
            if ((to && (to == MSFlexGrid1 || MSFlexGrid1->isAncestorOf(to))) || FocusGoesToOwnMenu(Text1, event))
                break;
            commitFromBox();
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv
