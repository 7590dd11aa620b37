#include "app/printing/pagemaker/frmPageMaker.h"

#include "app/dialogs/frmActualSize.h"
#include "app/dialogs/twips.h"
#include "app/foundation/busycursor.h"
#include "app/foundation/settingsstore.h"
#include "app/foundation/textdrawing.h"
#include "app/printing/pagemaker/pagelist.h"
#include "app/printing/pagemaker/textarea.h"
#include "app/printing/printerbusy.h"
#include "platform/controls/choiceservice.h"
#include "platform/controls/tabstrip.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/picturebox/picturebox.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace zv {

namespace {

const QString kPrintTitle = QStringLiteral("印刷実行");

int whole(double v)
{
    return int(std::nearbyint(v));
}

// Commits the text-area editor on the second of two Enter presses within 0.3 s, and on a
// double click; the presses themselves type their line breaks.
class Text3Filter : public QObject
{
public:
    Text3Filter(QObject* parent, std::function<void()> enter, std::function<void()> commit)
        : QObject(parent), m_enter(std::move(enter)), m_commit(std::move(commit))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                auto* edit = static_cast<QPlainTextEdit*>(watched);
                edit->insertPlainText(QStringLiteral("\n"));
                m_enter();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            m_commit();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_enter;
    std::function<void()> m_commit;
};

} // namespace

class frmPageMaker::GeometryHost : public PageGeometryHost
{
public:
    explicit GeometryHost(frmPageMaker& w) : m_w(w) {}
    double lineHeight(const QString& text, int points, bool bold) override
    {
        return CaptionLineHeight(text, points, bold);
    }
    void setPrinterOrientation(int orientation) override
    {
        if (m_w.m_host.VSPrinter1)
            m_w.m_host.VSPrinter1->setOrientation(orientation);
    }
    void showPageTabs(int sheetN) override
    {
        TabStrip* tabs = m_w.tbsPreview;
        const QSignalBlocker block(tabs);
        while (tabs->tabCount() < sheetN)
            tabs->addTabText(QString::number(tabs->tabCount() + 1));
        while (tabs->tabCount() > std::max(1, sheetN))
            tabs->removeTab(tabs->tabCount() - 1);
    }

private:
    frmPageMaker& m_w;
};

frmPageMaker::frmPageMaker(PageMakerHost& host, PageMakerSession& session, QWidget* parent)
    : QDialog(parent), m_host(host), m_session(session), m_geoHost(std::make_unique<GeometryHost>(*this))
{
    setObjectName(QStringLiteral("frmPageMaker"));
    m_enterClock.start();
    popupMenu = [](QMenu& menu) { menu.exec(QCursor::pos()); };
    buildWindow();
    Form_Load();
}

frmPageMaker::~frmPageMaker()
{
    Form_Unload();
}

void frmPageMaker::buildWindow()
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    fraButton = new QWidget(this);
    fraButton->setObjectName(QStringLiteral("fraButton"));
    const QStringList captions{QStringLiteral("印刷写真一覧"),   QStringLiteral("頁ﾀｲﾄﾙ"),
                               QStringLiteral("レイアウト選択"), QStringLiteral("プレビュー"),
                               QStringLiteral("印刷実行"),       QStringLiteral("閉じる"),
                               QStringLiteral("ヘルプ")};
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(captions[i], fraButton);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setAutoDefault(false);
        b->setGeometry(twipsToPixels(60 + i * 1320), twipsToPixels(30), twipsToPixels(1260), twipsToPixels(330));
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1[size_t(i)] = b;
    }
    fraButton->setFixedHeight(twipsToPixels(390));
    Command1[0]->setStyleSheet(PressedButtonStyle());

    buildGrids();
    buildLayoutPanel();

    tbsPreview = new TabStrip(this);
    tbsPreview->setObjectName(QStringLiteral("tbsPreview"));
    tbsPreview->addTabText(QStringLiteral("1"));
    connect(tbsPreview, &QTabBar::tabBarClicked, this, [this](int index) {
        tbsPreview->setSelectedIndex(index + 1);
        tbsPreview_Click();
    });
    picPreview = new PictureBox(this);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->canvas().setAutoRedraw(true);
    picPreview->canvas().setBackColor(0xFFFFFF);
    connect(picPreview, &PictureBox::mouseDown, this, &frmPageMaker::picPreview_MouseDown);
    connect(picPreview, &PictureBox::mouseMove, this, &frmPageMaker::picPreview_MouseMove);
    connect(picPreview, &PictureBox::mouseUp, this, &frmPageMaker::picPreview_MouseUp);
    Text3 = new QPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setToolTip(QStringLiteral("入力の後リターンを続けて押すか、ダブルクリックして確定してください"));
    Text3->hide();
    Text3->installEventFilter(new Text3Filter(
        Text3, [this] { Text3_Enter(); }, [this] { commitText3(); }));
    Text3->viewport()->installEventFilter(new Text3Filter(
        Text3, [this] { Text3_Enter(); }, [this] { commitText3(); }));
    tbsPreview->hide();
    picPreview->hide();
    fraLayoutSet->hide();
    msfPageTitle->hide();
    buildMenus();

    for (QTimer** t : {&Timer1, &Timer2, &Timer3, &Timer12, &Timer13}) {
        *t = new QTimer(this);
        (*t)->setSingleShot(true);
        (*t)->setInterval(20);
    }
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!msfTable->isHidden() && DragEntry >= 0 && DragEntry < m_list.PageN) {
            msfTable->setRow(DragEntry + 1);
            msfTable->setCol(1);
        }
        DragEntry = -1;
    });
    connect(Timer2, &QTimer::timeout, this, [this] {
        if (!msfTable->isHidden())
            FillPageListGrid();
        if (!picPreview->isHidden()) {
            DrawnSheet = -1;
            redrawPreview();
        }
        DragEntry = -1;
    });
    connect(Timer3, &QTimer::timeout, this, [this] {
        if (m_list.PageN > 0 && EditEntry >= 0 && EditEntry < m_list.PageN && !msfTable->isHidden())
            writeListRow(EditEntry);
    });
    connect(Timer12, &QTimer::timeout, this, [this] {
        if (!msfPageTitle->isHidden())
            FillPageTitleGrid();
    });
    connect(Timer13, &QTimer::timeout, this, [this] {
        const int page = m_geo.CurSheet;
        if (page < 0 || page >= kMaxMakerEntries || page + 1 >= msfPageTitle->rows() || (EditCol != 2 && EditCol != 3))
            return;
        const QString& text =
            EditCol == 2 ? m_session.texts.PageTitles[size_t(page)] : m_session.texts.PageComments[size_t(page)];
        msfPageTitle->setRow(page + 1);
        msfPageTitle->setCol(EditCol);
        const int16_t width = int16_t(std::clamp(msfPageTitle->colWidth(EditCol), 0.0, 32000.0));
        msfPageTitle->setTextMatrix(page + 1, EditCol, WrapTextToWidth(picPreview->canvas(), text, width));
    });
}

void frmPageMaker::buildMenus()
{
    auto item = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        QAction* a = menu->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuEdit = new QMenu(QStringLiteral("編集"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(mnuEdit, "mnuAllDelete", QStringLiteral("全情報削除"), &frmPageMaker::mnuAllDelete_Click);
    QAction* ins =
        item(mnuEdit, "mnuInsertNullPic", QStringLiteral("テキストエリア挿入"), &frmPageMaker::mnuInsertNullPic_Click);
    QAction* rem =
        item(mnuEdit, "mnuRemoveNullPic", QStringLiteral("写真/ﾃｷｽﾄｴﾘｱ削除"), &frmPageMaker::mnuRemoveNullPic_Click);
    QAction* sep1 = separator(mnuEdit, "mnuSep1");
    item(mnuEdit, "mnuPageTitle", QStringLiteral("ページタイトル編集"), &frmPageMaker::mnuPageTitle_Click);
    item(mnuEdit, "mnuPageComment", QStringLiteral("ページコメント編集"), &frmPageMaker::mnuPageComment_Click);
    QAction* sep2 = separator(mnuEdit, "mnuSep2");
    QAction* date =
        item(mnuEdit, "mnuTakedateEdit", QStringLiteral("撮影日時編集"), &frmPageMaker::mnuTakedateEdit_Click);
    QAction* title = item(mnuEdit, "mnuTitleEdit", QStringLiteral("タイトル編集"), &frmPageMaker::mnuTitleEdit_Click);
    QAction* comment =
        item(mnuEdit, "mnuCommentEdit", QStringLiteral("コメント編集"), &frmPageMaker::mnuCommentEdit_Click);
    m_entryOnlyItems = {ins, rem, sep1, sep2, date, title, comment};
    // The bands' menu: the whole-list deletion, a separator, then the page's title and comment.
    mnuEdit->insertSeparator(ins);

    mnuTextArea = new QMenu(QStringLiteral("テキストエリア"), this);
    mnuTextArea->setObjectName(QStringLiteral("mnuTextArea"));
    item(mnuTextArea, "mnuAddTextArea", QStringLiteral("テキストエリア挿入"), &frmPageMaker::mnuAddTextArea_Click);
    item(mnuTextArea, "mnuDelTextArea", QStringLiteral("テキストエリア削除"), &frmPageMaker::mnuDelTextArea_Click);
    separator(mnuTextArea, "mnuTextAreaSep0");
    item(mnuTextArea, "mnuTextInput", QStringLiteral("テキスト入力"), &frmPageMaker::mnuTextInput_Click);
    separator(mnuTextArea, "mnuTextAreaSep1");
    item(mnuTextArea, "mnuFontSelect", QStringLiteral("フォント選択"), &frmPageMaker::mnuFontSelect_Click);
    item(mnuTextArea, "mnuBackColor", QStringLiteral("背景色"), &frmPageMaker::mnuBackColor_Click);
    separator(mnuTextArea, "mnuTextAreaSep2");
    item(mnuTextArea, "mnuSpace", QStringLiteral("行間スペース"), &frmPageMaker::mnuSpace_Click);
    item(mnuTextArea, "mnuAround", QStringLiteral("周りの隙間"), &frmPageMaker::mnuAround_Click);
    separator(mnuTextArea, "mnuTextAreaSep3");
    mnuUpeer = item(mnuTextArea, "mnuUpeer", QStringLiteral("上揃え"), [this] { mnuAlign_Click(0); });
    mnuCenter = item(mnuTextArea, "mnuCenter", QStringLiteral("中央揃え"), [this] { mnuAlign_Click(1); });
    mnuBottom = item(mnuTextArea, "mnuBottom", QStringLiteral("下揃え"), [this] { mnuAlign_Click(2); });
    for (QAction* a : {mnuUpeer, mnuCenter, mnuBottom})
        a->setCheckable(true);
}

PrinterPaper frmPageMaker::paper() const
{
    PrinterPaper p;
    p.PaperSizecx = m_host.PaperSizecx;
    p.PaperSizecy = m_host.PaperSizecy;
    p.PaperMarginLeft = m_host.PaperMarginLeft;
    p.PaperMarginTop = m_host.PaperMarginTop;
    p.PaperMarginRight = m_host.PaperMarginRight;
    p.PaperMarginBottom = m_host.PaperMarginBottom;
    p.NonEdgePrint = 0;
    return p;
}

int frmPageMaker::computeGeometry()
{
    return ComputePageGeometry(m_geo, m_list.PageN, m_session.PageCond, *m_host.tables, paper(), *m_geoHost);
}

int frmPageMaker::perPage() const
{
    const int no = m_session.PageCond.LayoutNo;
    if (no < 0 || no >= int(m_host.tables->PageLayouts.size()))
        return 1;
    const PageLayoutEntry& row = m_host.tables->PageLayouts[size_t(no)];
    return std::max(1, row.XN * row.YN);
}

int frmPageMaker::layoutOrientation() const
{
    const int no = m_session.PageCond.LayoutNo;
    if (no < 0 || no >= int(m_host.tables->PageLayouts.size()))
        return 0;
    return m_host.tables->PageLayouts[size_t(no)].Orientation;
}

PageDrawContext frmPageMaker::drawContext() const
{
    return PageDrawContext{m_geo,
                           m_list,
                           m_session.texts,
                           m_session.PageCond,
                           layoutOrientation(),
                           m_paths.PageFolder,
                           m_host.TwipsPerPixelX};
}

void frmPageMaker::updateCaption()
{
    setWindowTitle(QStringLiteral("ページメーカー  写真数 : ") + QString::number(m_list.PageN));
}

void frmPageMaker::Form_Load()
{
    BusyCursor busy;
    busy.set(true);
    FormReady = false;
    m_paths = PageMakerPaths::forDataFolder(m_host.DataFolder);
    m_paths.prepare();
    ColorNames = MakerColorNames();
    ColorValues = MakerColorValues();
    NewTextArea = NewPageTextArea();

    resize(twipsToPixels(9600), twipsToPixels(7200));
    const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenPx = screen ? screen->geometry().size() : QSize(1024, 768);
    const double sw = screenPx.width() * tpp, sh = screenPx.height() * tpp;
    double left = (sw - 9600) / 2, top = (sh - 7200) / 2;
    if (m_host.store) {
        left = m_host.store->GetSettingValue(QStringLiteral("PageMakerFormLeft"), left).toDouble();
        top = m_host.store->GetSettingValue(QStringLiteral("PageMakerFormTop"), top).toDouble();
    }
    move(twipsToPixels(left), twipsToPixels(top));
    if (m_host.VSPrinter1)
        m_host.VSPrinter1->setDeviceName(m_host.PrinterDevice);
    m_host.NonEdgePrint = 0;
    m_host.tables->InitPageLayoutTable();
    ReadPageCondition(m_paths, m_session.PageCond, *m_host.tables);
    ArrangePageMakerControls();
    FillLayoutPanel(0);
    ReadPageInfo(m_paths, m_list, m_session.texts);
    EditEntry = 0;
    const PicturesToAdd add = SelectedPicturesOf(m_host);
    AddSelectedPicturesToPageList(m_list, m_session.texts, add, m_paths, m_host.DataFolder);
    computeGeometry();
    FillPageListGrid();
    updateCaption();
    DragEntry = -1;
    if (PointedEntry >= 0 && PointedEntry < kMaxMakerEntries) {
        const int align = m_session.texts.PageTextAreas[size_t(PointedEntry)].VertAlign;
        if (align >= 0 && align <= 2) {
            mnuUpeer->setChecked(align == 0);
            mnuCenter->setChecked(align == 1);
            mnuBottom->setChecked(align == 2);
        }
    }
    DrawnSheet = -1;
    m_geo.CurSheet = 0;
    ListChanged = true;
    LayoutChanged = true;
    busy.set(false);
}

void frmPageMaker::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_host.store && !isMinimized() && !isMaximized()) {
        const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
        m_host.store->SetSettingValue(QStringLiteral("PageMakerFormLeft"), int(std::lround(x() * tpp)));
        m_host.store->SetSettingValue(QStringLiteral("PageMakerFormTop"), int(std::lround(y() * tpp)));
    }
    WritePageInfo(m_paths, m_list, m_session.texts);
    WritePageCondition(m_paths, m_session.PageCond);
}

void frmPageMaker::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmPageMaker::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmPageMaker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!msfTable)
        return;
    ArrangePageMakerControls();
    if (!msfTable->isHidden()) {
        Text1->hide();
        Timer3->start();
        FillPageListGrid();
    } else if (!msfPageTitle->isHidden()) {
        Text2->hide();
        FillPageTitleGrid();
    } else if (!picPreview->isHidden()) {
        Text3->hide();
        DrawLayoutPage(m_geo.CurSheet, 0);
    }
    DrawnSheet = -1;
}

void frmPageMaker::ArrangePageMakerControls()
{
    const double w = std::max(9510.0, pixelsToTwips(width()));
    const double b = pixelsToTwips(fraButton->height());
    const double h = std::max(6720.0 - b, pixelsToTwips(height()) - b);
    fraButton->setGeometry(0, 0, twipsToPixels(w), fraButton->height());
    const QRect grid(twipsToPixels(60), twipsToPixels(b + 60), twipsToPixels(w - 120), twipsToPixels(h - 120));
    msfTable->setGeometry(grid);
    msfPageTitle->setGeometry(grid);
    fraLayoutSet->setGeometry(twipsToPixels((w - 9375) / 2), twipsToPixels(b + 60), twipsToPixels(9375),
                              twipsToPixels(6255));
    tbsPreview->setGeometry(twipsToPixels(30), twipsToPixels(b + 60), twipsToPixels(w - 60), twipsToPixels(330));
    const double r = layoutOrientation() == 0 ? 210.0 / 297.0 : 297.0 / 210.0;
    const QRectF p = FitPreviewTwips(r, w, h, b);
    picPreview->setGeometry(twipsToPixels(p.left()), twipsToPixels(p.top()), twipsToPixels(p.width()),
                            twipsToPixels(p.height()));
    // A hidden box gets its resize event only when shown; the drawing needs the size now.
    picPreview->canvas().resize(picPreview->size());
}

PageMakerView frmPageMaker::viewOnShow() const
{
    if (!msfTable->isHidden())
        return PageMakerView::List;
    if (!msfPageTitle->isHidden())
        return PageMakerView::Titles;
    if (!fraLayoutSet->isHidden())
        return PageMakerView::Layout;
    return PageMakerView::Preview;
}

void frmPageMaker::geometryRefresh()
{
    if (!ListChanged && !LayoutChanged)
        return;
    computeGeometry();
    ArrangePageMakerControls();
    DrawnSheet = -1;
    if (LayoutChanged) {
        WritePageCondition(m_paths, m_session.PageCond);
        LayoutChanged = false;
    }
}

void frmPageMaker::listWrite()
{
    if (!ListChanged)
        return;
    WritePageInfo(m_paths, m_list, m_session.texts);
    ListChanged = false;
}

void frmPageMaker::Command1_Click(int index)
{
    Text1->hide();
    Text2->hide();
    Dragging = false;
    const int lit = index == 4 ? 3 : index;
    if (lit >= 0 && lit <= 3) {
        for (int i = 0; i < 4; ++i)
            Command1[size_t(i)]->setStyleSheet(i == lit ? PressedButtonStyle() : QString());
    }
    switch (index) {
    case 0:
        msfPageTitle->hide();
        fraLayoutSet->hide();
        tbsPreview->hide();
        picPreview->hide();
        Text3->hide();
        if (msfTable->isHidden())
            FillPageListGrid();
        geometryRefresh();
        listWrite();
        break;
    case 1:
        if (m_session.PageCond.PageTitleDisp != 1 && m_session.PageCond.PageCommentDisp != 1)
            return;
        msfTable->hide();
        fraLayoutSet->hide();
        tbsPreview->hide();
        picPreview->hide();
        Text3->hide();
        geometryRefresh();
        listWrite();
        if (msfPageTitle->isHidden())
            FillPageTitleGrid();
        break;
    case 2:
        msfTable->hide();
        msfPageTitle->hide();
        fraLayoutSet->show();
        tbsPreview->hide();
        picPreview->hide();
        Text3->hide();
        FormReady = true;
        listWrite();
        break;
    case 3:
        msfTable->hide();
        msfPageTitle->hide();
        fraLayoutSet->hide();
        tbsPreview->show();
        picPreview->show();
        previewStep(false);
        break;
    case 4:
        if (m_geo.GeometryOK == 0) {
            msgBox(QStringLiteral("書き込み可能な範囲が不足しています。\r\n\r\n"
                                  "印刷用紙のサイズとプリンターの印刷可能範囲の\r\n"
                                  "設定が不適当と思われます。"),
                   MsgButtons::OK, kPrintTitle);
            return;
        }
        msfTable->hide();
        msfPageTitle->hide();
        fraLayoutSet->hide();
        tbsPreview->show();
        picPreview->show();
        if (m_list.PageN == 0)
            return;
        previewStep(true);
        break;
    case 5:
        close();
        break;
    case 6:
        msgBox(PageMakerHelpText(viewOnShow()), MsgButtons::OK, PageMakerHelpTitle(viewOnShow()));
        break;
    default:
        break;
    }
}

void frmPageMaker::previewStep(bool printing)
{
    if (ListChanged || LayoutChanged) {
        if (computeGeometry() == 0) {
            if (!printing)
                picPreview->cls();
            return;
        }
        ArrangePageMakerControls();
        DrawnSheet = -1;
        if (m_geo.CurSheet >= m_geo.SheetN)
            m_geo.CurSheet = std::max(0, m_geo.SheetN - 1);
        if (LayoutChanged) {
            WritePageCondition(m_paths, m_session.PageCond);
            LayoutChanged = false;
        }
    }
    listWrite();
    // A page beyond the last (chosen in the titles grid) shows the last page.
    if (m_geo.CurSheet >= std::max(1, m_geo.SheetN))
        m_geo.CurSheet = std::max(0, m_geo.SheetN - 1);
    if (m_geo.CurSheet != DrawnSheet) {
        BusyCursor busy;
        busy.set(true);
        DrawLayoutPage(m_geo.CurSheet, 0);
        DrawnSheet = m_geo.CurSheet;
        const QSignalBlocker block(tbsPreview);
        tbsPreview->setSelectedIndex(m_geo.CurSheet + 1);
    }
    if (printing)
        printRun();
}

void frmPageMaker::DrawLayoutPage(int page, int mode)
{
    if (mode == 0) {
        DrawLayoutPreviewPage(*picPreview, LEAD1, drawContext(), page);
    } else if (mode == -1 && m_host.VSPrinter1) {
        const PagePrintResult r = PrintLayoutPage(*m_host.VSPrinter1, LEAD1, drawContext(), page);
        Q_UNUSED(r);
    }
}

void frmPageMaker::printRun()
{
    if (msgBox(PageMakerPrintConfirmText(), MsgButtons::OKCancel, kPrintTitle, MsgIcon::None, 2) != MsgResult::OK)
        return;
    MsgResult choice = MsgResult::No;
    if (m_geo.SheetN > 1)
        choice = msgBox(PageMakerAllPagesText(m_geo.CurSheet), MsgButtons::YesNoCancel, kPrintTitle, MsgIcon::None, 3);
    if (RefusedWhilePrinterBusy(kPrintTitle))
        return;
    if (choice != MsgResult::Yes && choice != MsgResult::No)
        return;
    std::vector<int> pages;
    if (choice == MsgResult::Yes) {
        for (int p = 0; p < m_geo.SheetN; ++p)
            pages.push_back(p);
    } else {
        pages.push_back(m_geo.CurSheet);
    }
    m_printedPages.clear();
    std::vector<int> failed;
    QString reason;
    {
        const PrinterBusyGuard busy;
        for (int p : pages) {
            if (!m_host.VSPrinter1)
                break;
            const PagePrintResult r = PrintLayoutPage(*m_host.VSPrinter1, LEAD1, drawContext(), p);
            if (r.ok) {
                m_printedPages.push_back(p);
            } else {
                failed.push_back(p);
                if (reason.isEmpty())
                    reason = r.reason;
            }
        }
    }
    if (!failed.empty())
        msgBox(PageMakerFailedText(failed, reason), MsgButtons::OK, kPrintTitle);
}

void frmPageMaker::Command2_Click(int index)
{
    if (index == 0)
        resetSettings();
    else if (index == 1)
        showPrinterHelp();
}

void frmPageMaker::resetSettings()
{
    if (msgBox(QStringLiteral("設定値をこのプログラムの初期値に戻します。\r\n\r\nよろしいですか？"),
               MsgButtons::OKCancel, QString(), MsgIcon::None, 2) != MsgResult::OK)
        return;
    SetPageMakerDefaults(m_session.PageCond, *m_host.tables);
    FillLayoutPanel(0);
    LayoutChanged = true;
}

void frmPageMaker::showPrinterHelp()
{
    ShowPrinterSettingHelp(m_host, QStringLiteral("PagemakerPrinterSetting.htm"), this, runModal);
}

void frmPageMaker::setPointed(int entry, int cell)
{
    PointedEntry = entry;
    PointedCell = cell;
}

void frmPageMaker::redrawPreview()
{
    if (picPreview->isHidden())
        return;
    BusyCursor busy;
    busy.set(true);
    DrawLayoutPage(m_geo.CurSheet, 0);
    DrawnSheet = m_geo.CurSheet;
}

void frmPageMaker::redrawStep(bool listChange)
{
    if (listChange)
        ListChanged = true;
    DrawnSheet = -1;
    redrawPreview();
}

void frmPageMaker::tbsPreview_Click()
{
    m_geo.CurSheet = tbsPreview->selectedIndex() - 1;
    if (m_geo.CurSheet == DrawnSheet)
        return;
    BusyCursor busy;
    busy.set(true);
    DrawLayoutPage(m_geo.CurSheet, 0);
    DrawnSheet = m_geo.CurSheet;
}

// ---- Preview clicks ----

void frmPageMaker::picPreview_MouseDown(int button, int shift, double x, double y)
{
    if (m_list.PageN <= 0 || m_geo.PageW <= 0 || m_geo.CellXN * m_geo.CellYN == 0)
        return;
    Text3->hide();
    const double scale = picPreview->canvas().scaleWidth() / m_geo.PageW;
    const PageHit hit = PageCellFromPoint(m_geo, m_list.PageN, x, y, scale);
    PointedEntry = hit.entry;
    PointedCell = hit.row >= 0 ? m_geo.CellXN * hit.row + hit.col : -1;
    const int cells = m_geo.CellXN * m_geo.CellYN;
    if (button == 1 && shift == 1 && PointedCell >= 0 && PointedCell < cells) {
        if (cells == 1)
            return;
        DragEntry = PointedEntry;
        const double l = scale * m_geo.CellL(hit.row, hit.col), t = scale * m_geo.CellT(hit.row, hit.col);
        DragBoxW = scale * m_geo.CellW;
        DragBoxH = scale * m_geo.CellH;
        DragOffsetX = l - x;
        DragOffsetY = t - y;
        picPreview->canvas().box(l, t, l + DragBoxW, t + DragBoxH, 0xFF0000);
        picPreview->update();
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
        Dragging = true;
        return;
    }
    const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const double wl = area.left() * tpp, wt = area.top() * tpp, ww = area.width() * tpp, wh = area.height() * tpp;
    const double fw = (frameGeometry().width() - width()) * tpp;
    const double fh = (frameGeometry().height() - height()) * tpp;
    const double winL = geometry().x() * tpp, winT = geometry().y() * tpp;
    const double picL = picPreview->x() * tpp, picT = picPreview->y() * tpp, picH = picPreview->height() * tpp;
    const PageCondition& c = m_session.PageCond;
    if (button == 1) {
        if (hit.row < 0) {
            const bool titleBand = PointedEntry == -10 && c.PageTitleDisp != 0;
            const bool commentBand = PointedEntry == -20 && c.PageCommentDisp != 0;
            if (!titleBand && !commentBand)
                return;
            const double w = m_geo.BoxW, h = titleBand ? m_geo.TitleH : m_geo.CommentH;
            PictureCanvas band(QSize(std::max(1, whole(w / tpp)), std::max(1, whole(h / tpp))),
                               PictureCanvas::ScaleMode::Twips, tpp);
            band.setAutoRedraw(true);
            band.setBackColor(0xFFFFFF);
            band.cls();
            const size_t p = size_t(std::clamp(m_geo.CurSheet, 0, kMaxMakerEntries - 1));
            if (titleBand)
                PrintAlignedText(band, m_session.texts.PageTitles[p], whole(w / 2), 0, 7, c.PageTitlePoint,
                                 c.PageTitleColor, c.PageTitleBold);
            else
                PrintAlignedText(band, m_session.texts.PageComments[p], whole(w / 2), 0, 7, c.PageCommentPoint,
                                 c.PageCommentColor, c.PageCommentBold);
            double left = whole(winL + picL);
            if (left < wl)
                left = wl;
            if (left + w * 1.02 > wl + ww - fw)
                left = whole(wl + ww - w * 1.02 - fw);
            double top = titleBand ? whole(winT + fh + picT) : whole(winT + picT + picH + fh);
            if (top < wt)
                top = wt;
            if (top + h > wt + wh - fh)
                top = whole(wt + wh - h - fh);
            showActualSize(band.image(), w, h, int(left), int(top));
            return;
        }
        const bool fits = m_geo.CellW * 1.03 <= ww && m_geo.CellH * 1.03 <= wh;
        double left, top;
        int qx = -1, qy = -1;
        if (fits) {
            left = whole(scale * m_geo.CellL(hit.row, hit.col) + picL + winL);
            if (left < wl)
                left = wl;
            if (left + m_geo.CellW * 1.02 > wl + ww - fw)
                left = whole(wl + ww - m_geo.CellW * 1.02 - fw);
            top = whole(scale * m_geo.CellT(hit.row, hit.col) + picT + winT);
            if (top < wt)
                top = wt;
            if (top + m_geo.CellH * 1.02 > wt + wh - 360)
                top = whole(wt + wh - m_geo.CellH * 1.02 - 360);
        } else {
            left = whole((ww - m_geo.CellW * 0.5) / 2 + wl);
            top = whole((wh - m_geo.CellH * 0.5) / 2 + wt);
            qx = hit.qx;
            qy = hit.qy;
        }
        ActualSizeCell cell;
        {
            BusyCursor busy;
            busy.set(true);
            cell = ActualSizePageCell(LEAD1, drawContext(), PointedEntry, qx, qy);
        }
        showActualSize(cell.image, cell.widthTwips, cell.heightTwips, int(left), int(top));
        return;
    }
    if (button != 2)
        return;
    if (hit.row >= 0 && PointedEntry >= 0) {
        if (!IsTextArea(m_list, PointedEntry)) {
            popupMenu(*mnuEdit);
        } else {
            TextEditLeft = picL + scale * m_geo.CellL(hit.row, hit.col);
            TextEditTop = picT + scale * m_geo.CellT(hit.row, hit.col);
            popupMenu(*mnuTextArea);
        }
        return;
    }
    if (PointedEntry == -10 || PointedEntry == -20) {
        for (QAction* a : m_entryOnlyItems)
            a->setVisible(false);
        popupMenu(*mnuEdit);
        for (QAction* a : m_entryOnlyItems)
            a->setVisible(true);
    }
}

void frmPageMaker::picPreview_MouseMove(int, int, double x, double y)
{
    if (!Dragging)
        return;
    picPreview->canvas().refresh();
    picPreview->canvas().setAutoRedraw(false);
    picPreview->canvas().box(x + DragOffsetX, y + DragOffsetY, x + DragOffsetX + DragBoxW, y + DragOffsetY + DragBoxH,
                             0xFF0000);
    picPreview->canvas().setAutoRedraw(true);
    picPreview->update();
}

void frmPageMaker::picPreview_MouseUp(int, int, double x, double y)
{
    if (!Dragging)
        return;
    const double scale = picPreview->canvas().scaleWidth() / m_geo.PageW;
    const PageHit hit = PageCellFromPoint(m_geo, m_list.PageN, x, y, scale);
    if (hit.entry >= 0 && hit.entry < m_list.PageN && hit.entry != DragEntry) {
        MovePageListEntry(m_list, m_session.texts, DragEntry, hit.entry, m_paths);
        ListChanged = true;
    }
    picPreview->canvas().refresh();
    DrawnSheet = -1;
    redrawPreview();
    Dragging = false;
    QApplication::restoreOverrideCursor();
}

void frmPageMaker::showActualSize(const QImage& image, double wTwips, double hTwips, int left, int top)
{
    frmActualSize view(this);
    const double himetric = 0.5666667;
    view.setCurPicture(image, QSizeF(wTwips / himetric, hTwips / himetric));
    view.setActualSizeLeft(left);
    view.setActualSizeTop(top);
    runModal(view);
}

// ---- Menu commands ----

QString frmPageMaker::pointedName() const
{
    return QString::number(PointedEntry + 1) + QLatin1Char('(') + QString::number(PointedCell + 1);
}

bool frmPageMaker::confirmPointed(const QString& tail, const QString& title)
{
    return msgBox(pointedName() + tail, MsgButtons::OKCancel, title, MsgIcon::None, 2) == MsgResult::OK;
}

void frmPageMaker::afterEntriesChanged()
{
    ListChanged = true;
    computeGeometry();
    updateCaption();
    DrawnSheet = -1;
    redrawPreview();
}

void frmPageMaker::insertTextAreaAt(int position)
{
    if (m_list.PageN >= kMaxMakerEntries) {
        msgBox(QStringLiteral("ページメーカー写真数がこのプログラムの\r\n最大値(") + QString::number(kMaxMakerEntries) +
                   QStringLiteral(")になっています。\r\n追加は出来ませんでした。"),
               MsgButtons::OK, QStringLiteral("テキストエリア挿入"));
        return;
    }
    if (!InsertTextArea(m_list, m_session.texts, position, NewTextArea, m_paths))
        return;
    afterEntriesChanged();
}

void frmPageMaker::mnuInsertNullPic_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    if (!confirmPointed(QStringLiteral(")番の写真の位置に、テキストエリアを挿入します。よろしいですか？"),
                        QStringLiteral("テキストエリア挿入")))
        return;
    insertTextAreaAt(PointedEntry);
}

void frmPageMaker::mnuAddTextArea_Click()
{
    mnuInsertNullPic_Click();
}

void frmPageMaker::mnuRemoveNullPic_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    if (!confirmPointed(QStringLiteral(")番の写真を削除します。よろしいですか？"), QStringLiteral("写真削除")))
        return;
    RemovePageEntry(m_list, m_session.texts, PointedEntry, m_paths);
    afterEntriesChanged();
}

void frmPageMaker::mnuDelTextArea_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    if (!confirmPointed(QStringLiteral(")番のテキストエリアを削除します。よろしいですか？"),
                        QStringLiteral("テキストエリア削除")))
        return;
    RemovePageEntry(m_list, m_session.texts, PointedEntry, m_paths);
    afterEntriesChanged();
}

void frmPageMaker::mnuTitleEdit_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    orvi::PictureInfo& rec = m_list.PagePics[size_t(PointedEntry)];
    QString value;
    if (!TypedTextAnswer(inputBox(pointedName() + QStringLiteral(")番の写真のタイトルを入力してください。"),
                                  QStringLiteral("タイトル編集"), rec.Title),
                         value))
        return;
    rec.Title = value;
    redrawStep(true);
}

void frmPageMaker::mnuCommentEdit_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    orvi::PictureInfo& rec = m_list.PagePics[size_t(PointedEntry)];
    QString value;
    if (!TypedTextAnswer(inputBox(pointedName() + QStringLiteral(")番の写真のコメントを入力してください。"),
                                  QStringLiteral("コメント編集"), rec.Comment),
                         value))
        return;
    rec.Comment = value;
    redrawStep(true);
}

void frmPageMaker::mnuTakedateEdit_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    if (EditTakeDate(m_list.PagePics[size_t(PointedEntry)], PointedEntry, this, runModal))
        redrawStep(true);
}

void frmPageMaker::mnuPageTitle_Click()
{
    const size_t p = size_t(std::clamp(m_geo.CurSheet, 0, kMaxMakerEntries - 1));
    QString value;
    if (!TypedTextAnswer(inputBox(QStringLiteral("ページタイトルを入力してください。"),
                                  QStringLiteral("ページタイトル編集"), m_session.texts.PageTitles[p]),
                         value))
        return;
    m_session.texts.PageTitles[p] = value;
    redrawStep(true);
}

void frmPageMaker::mnuPageComment_Click()
{
    const size_t p = size_t(std::clamp(m_geo.CurSheet, 0, kMaxMakerEntries - 1));
    QString value;
    if (!TypedTextAnswer(inputBox(QStringLiteral("ページコメントを入力してください。"),
                                  QStringLiteral("ページコメント編集"), m_session.texts.PageComments[p]),
                         value))
        return;
    m_session.texts.PageComments[p] = value;
    redrawStep(true);
}

void frmPageMaker::mnuAllDelete_Click()
{
    if (m_list.PageN <= 0)
        return;
    deleteAllAsked(true);
}

void frmPageMaker::deleteAllAsked(bool fromMenu)
{
    const QString text =
        QStringLiteral("すべての写真、ページタイトルとコメント、\r\nテキストエリアを削除します。\r\n\r\n"
                       "新規にページ作成を始めるときにこの操作を\r\n使用してください。\r\n\r\n"
                       "実行してよろしいですか？");
    if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("***ページメーカーのすべての情報削除***"), MsgIcon::None,
               2) != MsgResult::OK) {
        if (fromMenu)
            Timer1->start();
        return;
    }
    DeleteAllPageEntries(m_list, m_session.texts, m_paths);
    m_geo.SheetN = 0;
    m_geo.CurSheet = 0;
    computeGeometry();
    DrawnSheet = -1;
    ListChanged = true;
    updateCaption();
    Timer2->start();
}

// ---- Text areas ----

void frmPageMaker::mnuTextInput_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    const PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    QFont font(fontFamilyFor(a.FontName.isEmpty() ? QStringLiteral("ＭＳ Ｐゴシック") : a.FontName));
    font.setPointSize(std::max<int>(1, a.FontSize));
    font.setBold(a.FontBold != 0);
    font.setItalic(a.FontItalic != 0);
    font.setUnderline(a.FontUnderline != 0);
    font.setStrikeOut(a.FontStrikethru != 0);
    Text3->setFont(font);
    QPalette pal = Text3->palette();
    pal.setColor(QPalette::Text, oleColorToQColor(a.ForeColor & 0xFFFFFF));
    Text3->setPalette(pal);
    const double w = pixelsToTwips(width()), h = pixelsToTwips(height());
    double left = TextEditLeft, top = TextEditTop;
    if (left + m_geo.CellW > w)
        left = w - m_geo.CellW;
    if (top + m_geo.CellH > h)
        top = h - m_geo.CellH;
    Text3->setGeometry(twipsToPixels(left), twipsToPixels(top),
                       std::max(20, twipsToPixels(m_geo.CellW - 2 * a.AroundSpace)),
                       std::max(20, twipsToPixels(m_geo.CellH - 2 * a.AroundSpace)));
    QString text = a.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text3->setPlainText(text);
    Text3->selectAll();
    EditEntry = PointedEntry;
    Text3->show();
    Text3->raise();
    Text3->setFocus();
}

void frmPageMaker::Text3_Enter()
{
    const qint64 now = m_enterClock.elapsed();
    if (LastEnterTime >= 0 && now - LastEnterTime < 300) {
        commitText3();
        return;
    }
    LastEnterTime = now;
}

void frmPageMaker::commitText3()
{
    if (Text3->isHidden())
        return;
    Text3->hide();
    LastEnterTime = -1;
    if (EditEntry < 0 || EditEntry >= m_list.PageN)
        return;
    QString text = Text3->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text = EditorTextToStore(text);
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(EditEntry)];
    if (text.compare(a.Text, Qt::CaseInsensitive) == 0)
        return;
    a.Text = text;
    redrawStep(true);
}

void frmPageMaker::mnuFontSelect_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    FontChoice initial;
    initial.name = a.FontName;
    initial.size = a.FontSize;
    initial.bold = a.FontBold != 0;
    initial.italic = a.FontItalic != 0;
    initial.underline = a.FontUnderline != 0;
    initial.strikethru = a.FontStrikethru != 0;
    initial.colour = a.ForeColor;
    const std::optional<FontChoice> chosen = choices().chooseFont(initial, QStringLiteral("フォント選択"), this);
    if (!chosen)
        return;
    PageTextArea before = a;
    a.FontName = chosen->name;
    a.FontSize = int16_t(std::lround(chosen->size));
    a.FontBold = chosen->bold ? -1 : 0;
    a.FontItalic = chosen->italic ? -1 : 0;
    a.FontUnderline = chosen->underline ? -1 : 0;
    a.FontStrikethru = chosen->strikethru ? -1 : 0;
    a.ForeColor = chosen->colour;
    auto same = [](int16_t x, int16_t y) { return (x != 0) == (y != 0); };
    if (before.FontName == a.FontName && before.FontSize == a.FontSize && same(before.FontBold, a.FontBold) &&
        same(before.FontItalic, a.FontItalic) && same(before.FontUnderline, a.FontUnderline) &&
        same(before.FontStrikethru, a.FontStrikethru) && before.ForeColor == a.ForeColor) {
        a = before;
        return;
    }
    redrawStep(true);
}

void frmPageMaker::mnuBackColor_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    const int32_t colour = chooseColourOrKeep(a.BackColor, QStringLiteral("背景色"), this);
    if (colour == a.BackColor)
        return;
    a.BackColor = colour;
    redrawStep(true);
}

void frmPageMaker::editMm(bool around)
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    int16_t& field = around ? a.AroundSpace : a.LineSpace;
    const QString title =
        around ? QStringLiteral("テキストエリアの文字周りの隙間変更") : QStringLiteral("行間スペース変更");
    const QString value = TwipsAsMm(field);
    const QString prompt =
        around
            ? pointedName() +
                  QStringLiteral(")番のテキストエリアの\r\n文字周りの隙間を入力してください。\r\n\r\n現在の隙間は") +
                  value + QStringLiteral("(mm)です。\r\n範囲は 0～20.0 (mm)にしてください。")
            : pointedName() +
                  QStringLiteral(")番のテキストエリアの\r\n行間スペースを入力してください。\r\n\r\n現在のスペースは") +
                  value + QStringLiteral("(mm)です。\r\n範囲は 0～20.0 (mm)にしてください。");
    int16_t twips = 0;
    switch (ParseMmTwips(inputBox(prompt, title, value), twips)) {
    case MmInput::Empty:
        return;
    case MmInput::NotNumeric:
        msgBox(QStringLiteral("数値を入力してください。"), MsgButtons::OK, title);
        return;
    case MmInput::OutOfRange:
        msgBox(QStringLiteral("範囲は 0～20 (mm)にしてください。"), MsgButtons::OK);
        return;
    case MmInput::Valid:
        break;
    }
    field = twips;
    redrawStep(true);
}

void frmPageMaker::mnuSpace_Click()
{
    editMm(false);
}

void frmPageMaker::mnuAround_Click()
{
    editMm(true);
}

void frmPageMaker::mnuAlign_Click(int align)
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    mnuUpeer->setChecked(a.VertAlign == 0);
    mnuCenter->setChecked(a.VertAlign == 1);
    mnuBottom->setChecked(a.VertAlign == 2);
    if (a.VertAlign == align)
        return;
    a.VertAlign = int16_t(align);
    mnuUpeer->setChecked(align == 0);
    mnuCenter->setChecked(align == 1);
    mnuBottom->setChecked(align == 2);
    redrawStep(true);
}

} // namespace zv
