/*
 * Builds the picture search dialog in code, placing every widget from twip coordinates turned into
 * pixels, then fills the item list, the chosen item's condition fields and the result grid from
 * the StartTables and PictureSearchResults it edits in place, so their contents outlive the
 * dialog. The start button, or Enter in either condition box, runs SearchPictures over the books
 * handed in and redraws the counts and the grid when it succeeds. A grid click that meets the
 * selection test records the chosen result's album folder and picture number in the outcome and
 * accepts the dialog; closing it any other way leaves an empty outcome. m_loading keeps
 * resizeEvent from laying out the grid until Form_Load has done so itself.
 */
#include "app/bookshelf/frmFileSearch.h"

#include "platform/grid/flexgrid.h"
#include "platform/picturebox/screentwips.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Colour value handed to the grid for its cells and its background.
constexpr int32_t kButtonFace = int32_t(0x8000000F);
// The grid's top edge and its minimum size, in twips.
constexpr int kGridTop = 1080;
constexpr int kGridMinW = 9615;
constexpr int kGridMinH = 5775;

// Twips to pixels, rounded to the nearest; for example at 15 twips per pixel, 120 twips gives 8
// pixels.
int px(double twips)
{
    return int(std::lround(twips / screenTwipsPerPixel()));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QLabel* centredLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QComboBox* listBox(const QString& name, bool editable, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

frmFileSearch::frmFileSearch(StartTables& tables, PictureSearchResults& results, FileSearchInput input, QWidget* parent)
    : QDialog(parent), m_tables(tables), m_results(results), m_input(std::move(input))
{
    // Stays true until Form_Load ends, so resizes during construction do not lay out the grid.
    m_loading = true;
    setObjectName(QStringLiteral("frmFileSearch"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("画像ファイル検索  本棚 : ") + m_input.shelfName +
                   QStringLiteral(" の中のファイルを検索できます"));

    lblSearchItem = centredLabel(QStringLiteral("検索項目"), QStringLiteral("lblSearchItem"), this);
    lblSearchItem->setGeometry(twipsRect(120, 120, 735, 255));
    cmbSearchItem = listBox(QStringLiteral("cmbSearchItem"), false, this);
    cmbSearchItem->setGeometry(twipsRect(840, 120, 2055, 300));
    lblMachMode = centredLabel(QStringLiteral("検索方法"), QStringLiteral("lblMachMode"), this);
    lblMachMode->setGeometry(twipsRect(120, 600, 735, 255));
    cmbMatchMode = listBox(QStringLiteral("cmbMatchMode"), false, this);
    cmbMatchMode->setGeometry(twipsRect(840, 600, 2055, 300));
    lblSearchConditionA = centredLabel(QStringLiteral("検索条件A"), QStringLiteral("lblSearchConditionA"), this);
    lblSearchConditionA->setGeometry(twipsRect(3120, 480, 1695, 255));
    cmbSearchConditionA = listBox(QStringLiteral("cmbSearchConditionA"), true, this);
    cmbSearchConditionA->setGeometry(twipsRect(3000, 720, 2055, 300));
    lblSearchConditionB = centredLabel(QStringLiteral("検索条件B"), QStringLiteral("lblSearchConditionB"), this);
    lblSearchConditionB->setGeometry(twipsRect(5280, 480, 1695, 255));
    cmbSearchConditionB = listBox(QStringLiteral("cmbSearchConditionB"), true, this);
    cmbSearchConditionB->setGeometry(twipsRect(5160, 720, 2055, 300));
    for (QComboBox* box : {cmbSearchConditionA, cmbSearchConditionB}) {
        // The filter goes on both the box and its line edit, so Enter is caught wherever the focus
        // is inside the box.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    lblQuitMaxN[0] = centredLabel(QString(), QStringLiteral("lblQuitMaxN(0)"), this);
    lblQuitMaxN[0]->setGeometry(twipsRect(3000, 120, 2055, 255));
    QFont bold = lblQuitMaxN[0]->font();
    bold.setBold(true);
    lblQuitMaxN[0]->setFont(bold);
    lblQuitMaxN[1] = centredLabel(QString(), QStringLiteral("lblQuitMaxN(1)"), this);
    lblQuitMaxN[1]->setGeometry(twipsRect(5040, 120, 1455, 255));

    struct Button
    {
        const char* caption;
        int left, top, width, height;
    };
    // Positions in twips; each index is the one comControl_Click receives.
    const Button buttons[4] = {{"検索開始", 7560, 120, 975, 495},
                               {"閉じる", 8640, 120, 975, 495},
                               {"最大数", 6600, 120, 855, 255},
                               {"ヘルプ", 8040, 720, 975, 255}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttons[i].caption), this);
        b->setObjectName(QStringLiteral("comControl(%1)").arg(i));
        b->setGeometry(twipsRect(buttons[i].left, buttons[i].top, buttons[i].width, buttons[i].height));
        // No button takes Enter as default; eventFilter turns Enter in the condition boxes into a
        // search.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { comControl_Click(i); });
        comControl[size_t(i)] = b;
    }

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setBackColor(kButtonFace);
    MSFlexGrid1->setBackColorBkg(kButtonFace);
    MSFlexGrid1->setGridColor(0xC0C0C0);
    connect(MSFlexGrid1, &FlexGrid::click, this, &frmFileSearch::MSFlexGrid1_Click);
    connect(MSFlexGrid1, &FlexGrid::mouseMove, this, [this](int, int, double, double) { MSFlexGrid1_MouseMove(); });
    connect(cmbSearchItem, &QComboBox::activated, this, [this](int) { cmbSearchItem_Click(); });

    Form_Load();
}

void frmFileSearch::Form_Load()
{
    // The window: 9810 x 7410 twips outside, centred on the screen.
    resize(px(9690), px(6960));
    // Lays out the grid here directly, since resizeEvent skips it while m_loading is set.
    FileSearchWidowSet();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the window; for example a 1920 pixel wide screen and a 646 pixel wide window
        // give a left edge of 637.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }

    // The result capacity is kept between 1 and the limit, and the results are redimensioned only
    // when their size differs from it.
    const int max = std::clamp<int>(m_tables.SearchResultMax, 1, kSearchResultMaxLimit);
    if (m_results.SearchResults.size() != max)
        m_results.dimension(max);
    for (const SearchItem& item : m_tables.SearchItems)
        cmbSearchItem->addItem(item.Caption);
    cmbSearchItem->setCurrentIndex(std::clamp<int>(m_tables.SearchItemNo, 0, int(m_tables.SearchItems.size()) - 1));
    ShowSearchConditions(cmbSearchItem->currentIndex());
    ShowSearchResults();
    m_loading = false;
}

void frmFileSearch::MSFlexGrid1_MouseMove()
{
    // Over a file name the grid says what a click does.
    const bool overName = MSFlexGrid1->mouseCol() == 1 && MSFlexGrid1->mouseRow() >= 1;
    MSFlexGrid1->setToolTipText(overName ? QStringLiteral("クリックするとアルバムを開くことが出来ます。") : QString());
}

void frmFileSearch::FileSearchWidowSet()
{
    // The grid never becomes smaller than its design size; the window may.
    const int w = std::max(px(kGridMinW), width());
    const int h = std::max(px(kGridMinH), height() - px(kGridTop));
    MSFlexGrid1->setGeometry(0, px(kGridTop), w, h);
}

void frmFileSearch::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!m_loading)
        FileSearchWidowSet();
}

void frmFileSearch::cmbSearchItem_Click()
{
    ShowSearchConditions(cmbSearchItem->currentIndex());
}

void frmFileSearch::showCounts()
{
    lblQuitMaxN[0]->setText(QStringLiteral("検出ファイル数 : ") + QString::number(m_results.SearchResultN));
    lblQuitMaxN[1]->setText(QStringLiteral("検索最大数 : ") + QString::number(m_tables.SearchResultMax));
}

void frmFileSearch::ShowSearchConditions(int itemNo)
{
    showCounts();
    // An index outside the list, such as -1 from an empty box, only refreshes the counts.
    if (itemNo < 0 || itemNo >= m_tables.SearchItems.size())
        return;
    const SearchItem& item = m_tables.SearchItems[itemNo];
    // Each condition box holds a single entry, the item's stored condition, selected.
    auto fillCondition = [](QComboBox* box, const QVariant& value) {
        box->clear();
        box->addItem(value.toString());
        box->setCurrentIndex(0);
    };
    // Kind 0 shows match mode and a search text, kind 1 only the extension list, kind 2 a minimum
    // and a maximum; any other kind hides all condition widgets.
    const int kind = SearchItemConditionKind(itemNo);
    lblMachMode->setVisible(kind <= 1);
    cmbMatchMode->setVisible(kind <= 1);
    lblSearchConditionA->setVisible(kind == 0 || kind == 2);
    cmbSearchConditionA->setVisible(kind == 0 || kind == 2);
    lblSearchConditionB->setVisible(kind == 2);
    cmbSearchConditionB->setVisible(kind == 2);
    if (kind == 0) {
        lblMachMode->setText(QStringLiteral("検索方法"));
        cmbMatchMode->clear();
        cmbMatchMode->addItems({QStringLiteral("部分一致"), QStringLiteral("完全一致")});
        cmbMatchMode->setCurrentIndex(std::clamp<int>(item.MatchMode, 0, 1));
        lblSearchConditionA->setText(QStringLiteral("検索文字"));
        fillCondition(cmbSearchConditionA, item.ConditionA);
    } else if (kind == 1) {
        lblMachMode->setText(QStringLiteral("拡張子"));
        cmbMatchMode->clear();
        cmbMatchMode->addItems(m_tables.PicExt);
        // The match mode of an extension item is an index into PicExt, clamped to that list.
        cmbMatchMode->setCurrentIndex(std::clamp<int>(item.MatchMode, 0, int(m_tables.PicExt.size()) - 1));
    } else if (kind == 2) {
        lblSearchConditionA->setText(QStringLiteral("最小値"));
        fillCondition(cmbSearchConditionA, item.ConditionA);
        lblSearchConditionB->setText(QStringLiteral("最大値"));
        fillCondition(cmbSearchConditionB, item.ConditionB);
    }
}

void frmFileSearch::ShowSearchResults()
{
    FlexGrid* g = MSFlexGrid1;
    // The count shown never exceeds the capacity of the results.
    const int n = std::clamp<int>(m_results.SearchResultN, 0, int(m_results.SearchResults.size()));
    g->setRedraw(false);
    g->clear();
    // One header row plus one row for each result.
    g->setRows(n + 1);
    g->setCols(kSearchGridCols);
    g->setFixedRows(1);
    g->setFixedCols(2);
    const QList<int> widths = SearchGridColumnWidths();
    const QStringList headers = SearchGridHeaders();
    for (int c = 0; c < kSearchGridCols; ++c) {
        // A column is at least as wide as its one-line header in the grid's font.
        const double header = (g->fontMetrics().horizontalAdvance(headers[c]) + 6) * g->twipsPerPixel();
        g->setColWidth(c, std::max<double>(widths[c], std::ceil(header)));
        g->setTextMatrix(0, c, headers[c]);
    }
    // The last column, the album's folder, is as wide as its longest path: a path cut at
    // its column's edge hides the album's own name.
    const int folderCol = kSearchGridCols - 1;
    double folderWidth = g->colWidth(folderCol);
    for (int r = 1; r <= n; ++r) {
        // Rows are numbered from 1 for SearchResultCells, while results are indexed from 0.
        const QStringList cells = SearchResultCells(m_results.SearchResults[r - 1], r);
        for (int c = 0; c < kSearchGridCols; ++c)
            g->setTextMatrix(r, c, cells[c]);
        folderWidth = std::max(folderWidth, g->textColWidth(cells[folderCol]));
    }
    g->setColWidth(folderCol, folderWidth);
    // The searched item's column shown highlighted.
    const int col = SearchItemColumn(m_tables.SearchItemNo);
    g->setRow(0);
    g->setCol(col);
    g->setRowSel(n);
    g->setColSel(col);
    g->setRedraw(true);
}

void frmFileSearch::comControl_Click(int index)
{
    switch (index) {
    case 0: {
        PictureSearchRequest request;
        request.itemNo = cmbSearchItem->currentIndex();
        // No selected entry gives -1, which is sent as 0.
        request.matchMode = std::max(0, cmbMatchMode->currentIndex());
        request.conditionA = cmbSearchConditionA->currentText();
        request.conditionB = cmbSearchConditionB->currentText();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Counts and grid are redrawn only when SearchPictures reports success.
        if (SearchPictures(m_tables, m_results, request, m_input.books, m_input.bookShelfN)) {
            showCounts();
            ShowSearchResults();
        }
        QApplication::restoreOverrideCursor();
        break;
    }
    case 1:
        // Close leaves nothing to open.
        m_outcome = FileSearchOutcome();
        close();
        break;
    case 2:
        changeResultMax();
        break;
    case 3: {
        const QStringList help = {QStringLiteral("検索項目を選ぶと項目に合った検索条件を選ぶとか、"),
                                  QStringLiteral("入力できるようになります。"),
                                  QStringLiteral("条件を入力して、「検索開始」ボタンをクリックすると"),
                                  QStringLiteral("検索が出来ます。"),
                                  QStringLiteral("検索される範囲は本棚のルートフォルダーの範囲ですが、"),
                                  QStringLiteral("アルバム数が多いと時間がかかりますのでしばらく"),
                                  QStringLiteral("待っていて下さい。"),
                                  QString(),
                                  QStringLiteral("検索結果のアルバム名をクリックすると、そのアルバムを"),
                                  QStringLiteral("開くことが出来ます。"),
                                  QStringLiteral("開いた場合には検索されたファイルが選択された状態"),
                                  QStringLiteral("(番号部分がブルーになっている)で表示されます。"),
                                  QString(),
                                  QStringLiteral("検索された別のアルバムを開きたい場合には、再びこの"),
                                  QStringLiteral("ダイアログを表示させてください。検索結果が保存"),
                                  QStringLiteral("されていますので、別のアルバムを開くことができます。")};
        msgBox(help.join(QStringLiteral("\r\n")), MsgButtons::OK, QStringLiteral("ファイル検索"));
        break;
    }
    default:
        break;
    }
}

void frmFileSearch::changeResultMax()
{
    const QString prompt = QStringLiteral("検索最大数を入力して下さい。\r\n\r\n最大数は ") +
                           QString::number(kSearchResultMaxLimit) + QStringLiteral(" までの値がセットできます。");
    double number = 0;
    // Asks again until the answer is a number from 1 to the limit; an empty answer leaves the
    // maximum unchanged.
    for (;;) {
        const QString answer = inputBox(prompt, QStringLiteral("検索最大数"), QString());
        if (answer.isEmpty())
            return;
        const auto value = TypedNumber(answer);
        if (value && *value >= 1 && *value <= kSearchResultMaxLimit) {
            number = *value;
            break;
        }
    }
    // Rounds half to even: 2.5 gives 2, 3.5 gives 4.
    const int max = int(roundHalfEven(number));
    // The same maximum changes nothing and asks nothing.
    if (max == m_tables.SearchResultMax)
        return;
    const QString question =
        QStringLiteral("最大数を変更すると、現在サーチされている結果は\r\nクリアーされます。\r\n\r\n"
                       "変更してよろしいですか？");
    if (msgBox(question, MsgButtons::OKCancel, QStringLiteral("検索最大数"), MsgIcon::None, 2) != MsgResult::OK)
        return;
    // Stored as int16_t, so the limit has to fit that type.
    m_tables.SearchResultMax = int16_t(max);
    // Results are redimensioned to the new maximum, then counts and grid are shown again.
    m_results.dimension(max);
    showCounts();
    ShowSearchResults();
}

void frmFileSearch::MSFlexGrid1_Click()
{
    const FlexGrid* g = MSFlexGrid1;
    const int r = g->row();
    // A result is chosen only when the current column is 2, the selection reaches the last column
    // and the row lies within both the count and the capacity.
    if (g->colSel() == g->cols() - 1 && g->col() == 2 && r > 0 && r <= m_results.SearchResultN &&
        r <= m_results.SearchResults.size()) {
        const FileSearchResult& result = m_results.SearchResults[r - 1];
        m_outcome.BookPreviewOpen = true;
        m_outcome.SearchOpenFolder = result.AlbFolder;
        m_outcome.OpenAlbumRequestPicNo = result.PicNo;
        accept();
        return;
    }
    // Any other click clears an earlier choice.
    m_outcome = FileSearchOutcome();
}

void frmFileSearch::closeEvent(QCloseEvent* event)
{
    // Closed without a choice: nothing is to be opened.
    if (result() != QDialog::Accepted)
        m_outcome = FileSearchOutcome();
    QDialog::closeEvent(event);
}

bool frmFileSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and the keypad Enter both start the search, and the key is consumed.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            comControl_Click(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv
