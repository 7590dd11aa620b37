// The HTML page maker window's two settings panels: the thumbnail page panel (file names,
// display area, thumbnails and fonts, the two page pictograms) and the display page panel.
// Each builder only creates and places widgets; the connect functions wire them to the
// handlers in frmHtmlPageMakerSettings.cpp.
#include "app/web/htmlmaker/frmHtmlPageMaker.h"

#include "app/dialogs/typedfield.h"
#include "app/web/htmlmaker/htmlmakerwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

using namespace htmlmakerui;

namespace {

// One font row of a settings frame: caption, point list, colour list (spanning
// colourSpan columns) and the bold box, named after name ("cmbPageTitleFontPoint" ...).
void addFontRow(QGridLayout* grid, QWidget* parent, int row, const QString& caption, const QString& name,
                QComboBox*& points, QComboBox*& colour, QCheckBox*& bold, int colourSpan)
{
    // Column positions follow from colourSpan. With 2, the colour list takes columns 2–3 and the
    // bold box column 4. With 1, the colour list takes column 2 and the bold box column 3. The
    // three widgets reach the caller's members through the reference arguments, so a connect
    // function can only use them after this has run.
    grid->addWidget(new QLabel(caption, parent), row, 0);
    points = makeList(parent, QStringLiteral("cmb%1FontPoint").arg(name), pointItems());
    colour = makeList(parent, QStringLiteral("cmb%1Color").arg(name), colourItems());
    bold = new QCheckBox(QStringLiteral("太字"), parent);
    bold->setObjectName(QStringLiteral("chk%1Bold").arg(name));
    grid->addWidget(points, row, 1);
    grid->addWidget(colour, row, 2, 1, colourSpan);
    grid->addWidget(bold, row, 2 + colourSpan);
}

QFrame* panelFrame(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    // Each settings frame of the thumbnail panel gets the same styled-panel look, and Qt's parent
    // chain makes it owned by parent.
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

// --- The thumbnail page panel ---

void frmHtmlPageMaker::buildThumbnailPanel()
{
    // The layout is installed on fraLayoutSet itself, so that frame must already exist when this
    // builder runs. Every frame added below is parented to it.
    auto* grid = new QGridLayout(fraLayoutSet);
    grid->setContentsMargins(6, 6, 6, 6);
    // The file name frame spans both columns of row 0. The display area frame and the font frame
    // stack beneath it in column 0.
    grid->addWidget(buildFileNameFrame(), 0, 0, 1, 2);
    grid->addWidget(buildDisplayAreaFrame(), 1, 0);
    grid->addWidget(buildThumbnailFontFrame(), 2, 0);
    // The two pictograms of the thumbnail page.
    for (int k = 0; k < 2; ++k)
        grid->addWidget(buildThumbnailPictogram(k), 1, 1, 2, 1);
    // Both pictograms were put into the same cell (rows 1–2, column 1), so they lie on top of each
    // other. Spare width is shared 3 to 2 between the settings column and that pictogram column.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // Wiring comes last because it reads txtT2_3 and the per-pictogram arrays, and these hold
    // nothing until both pictograms are built.
    connectThumbnailSettings();
}

QWidget* frmHtmlPageMaker::buildFileNameFrame()
{
    // CheckHtmlPageSettings reads txtPageFolder and txtPageName when a page is made.
    // cmdPageFolder_Click and cmdPageName_Click write picked names back into them.
    QFrame* files = panelFrame(fraLayoutSet);
    auto* fl = new QGridLayout(files);
    // The heading spans the three columns used by each row's label, field and 参照 button.
    fl->addWidget(new QLabel(QStringLiteral("ﾌｧｲﾙ名"), files), 0, 0, 1, 3);
    fl->addWidget(new QLabel(QStringLiteral("ｻﾑﾈｰﾙﾍﾟｰｼﾞﾙｰﾄﾌｫﾙﾀﾞｰ"), files), 1, 0);
    txtPageFolder = new TypedLineEdit(files);
    txtPageFolder->setObjectName(QStringLiteral("txtPageFolder"));
    cmdPageFolder = new QPushButton(QStringLiteral("参照"), files);
    cmdPageFolder->setObjectName(QStringLiteral("cmdPageFolder"));
    fl->addWidget(txtPageFolder, 1, 1);
    fl->addWidget(cmdPageFolder, 1, 2);
    // The field holds the base name only, because checkPageFileName adds ".htm" and ".txt" to it
    // itself.
    fl->addWidget(new QLabel(QStringLiteral("ｻﾑﾈｰﾙﾍﾟｰｼﾞﾌｧｲﾙ名(拡張子は付けないで下さい)"), files), 2, 0);
    txtPageName = new TypedLineEdit(files);
    txtPageName->setObjectName(QStringLiteral("txtPageName"));
    cmdPageName = new QPushButton(QStringLiteral("参照"), files);
    cmdPageName->setObjectName(QStringLiteral("cmdPageName"));
    fl->addWidget(txtPageName, 2, 1);
    fl->addWidget(cmdPageName, 2, 2);
    return files;
}

QWidget* frmHtmlPageMaker::buildDisplayAreaFrame()
{
    QFrame* disp = panelFrame(fraLayoutSet);
    auto* dl = new QGridLayout(disp);
    // Each item is a "width,height" pair. The activation handler hands this list to chooseSize
    // together with DispWidth and DispHeight, and checkThumbnailFits later subtracts the spaces
    // from that width.
    cmbDispSize = makeList(disp, QStringLiteral("cmbDispSize"),
                           {QStringLiteral("1280,1024"), QStringLiteral("1280,960"), QStringLiteral("1024,768"),
                            QStringLiteral("800,600")});
    // The item index is what gets stored as FrameUse: 0 for なし and 1 for あり. checkRootLink asks
    // for a root link only at 0, and checkThumbnailFits subtracts FHSpace only at 1.
    cmbFrame = makeList(disp, QStringLiteral("cmbFrame"), {QStringLiteral("なし"), QStringLiteral("あり")});
    // connectThumbnailLists stores each space list's choice as index × 10 (index 3 → 30). Index
    // and value therefore agree only while these lists start at 0 and step by 10.
    cmbHSpace = makeList(disp, QStringLiteral("cmbHSpace"), numbers(0, 500, 10));
    cmbVSpace = makeList(disp, QStringLiteral("cmbVSpace"), numbers(0, 500, 10));
    // FHSpace counts only when FrameUse is 1. With a 1024-wide display, HSpace 30 and FHSpace 200,
    // the room is 794, so even the 580-wide thumbnail fits. At 800 wide with HSpace 250 and a
    // frame, the room is 350, so 380 is refused.
    cmbFHSpace = makeList(disp, QStringLiteral("cmbFHSpace"), numbers(0, 500, 10));
    cmbFVSpace = makeList(disp, QStringLiteral("cmbFVSpace"), numbers(0, 500, 10));
    // The label is created empty, and the grid gives it all four columns of row 3.
    lblPageSize = new QLabel(disp);
    lblPageSize->setObjectName(QStringLiteral("lblPageSize"));
    dl->addWidget(new QLabel(QStringLiteral("ﾃﾞｨｽﾌﾟﾚｰｻｲｽﾞ"), disp), 0, 0);
    dl->addWidget(cmbDispSize, 0, 1);
    dl->addWidget(new QLabel(QStringLiteral("ﾌﾚｰﾑ"), disp), 0, 2);
    dl->addWidget(cmbFrame, 0, 3);
    dl->addWidget(new QLabel(QStringLiteral("ﾌﾞﾗｳｻﾞ使用範囲 横"), disp), 1, 0);
    dl->addWidget(cmbHSpace, 1, 1);
    dl->addWidget(new QLabel(QStringLiteral("縦"), disp), 1, 2);
    dl->addWidget(cmbVSpace, 1, 3);
    dl->addWidget(new QLabel(QStringLiteral("ﾌﾚｰﾑ使用範囲 横"), disp), 2, 0);
    dl->addWidget(cmbFHSpace, 2, 1);
    dl->addWidget(new QLabel(QStringLiteral("縦"), disp), 2, 2);
    dl->addWidget(cmbFVSpace, 2, 3);
    dl->addWidget(lblPageSize, 3, 0, 1, 4);
    return disp;
}

QWidget* frmHtmlPageMaker::buildThumbnailFontFrame()
{
    QFrame* thumbs = panelFrame(fraLayoutSet);
    auto* tl = new QGridLayout(thumbs);
    // Items are "width,height" pairs in a 4:3 ratio, largest first. chooseSize gets this list with
    // ThumbWidth and ThumbHeight, and ThumbWidth is what checkThumbnailFits compares with the free
    // width.
    cmbThumbSize = makeList(thumbs, QStringLiteral("cmbThumbSize"),
                            {QStringLiteral("580,435"), QStringLiteral("480,360"), QStringLiteral("380,285"),
                             QStringLiteral("320,240"), QStringLiteral("280,210"), QStringLiteral("240,180"),
                             QStringLiteral("200,150"), QStringLiteral("160,120"), QStringLiteral("140,105"),
                             QStringLiteral("120,90"), QStringLiteral("100,75"), QStringLiteral("80,60")});
    cmbThumbSize->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The panel's grid would squeeze it and cut the sizes' last digits; narrower gaps give
    // the row the room, so that the list does not cover the label beside it.
    cmbThumbSize->setMinimumWidth(cmbThumbSize->sizeHint().width());
    tl->setHorizontalSpacing(2);
    tl->setContentsMargins(4, 4, 4, 4);
    // Border and cell padding are stored as the picked index itself. Index and value agree only
    // while these lists start at 0 and step by 1.
    cmbThumbBoder = makeList(thumbs, QStringLiteral("cmbThumbBoder"), numbers(0, 50));
    cmbThumbCellpadding = makeList(thumbs, QStringLiteral("cmbThumbCellpadding"), numbers(0, 50));
    // Row 0 uses six columns, three label and list pairs. That is why the font rows below give the
    // colour list two columns and put the bold box in column 4.
    tl->addWidget(new QLabel(QStringLiteral("ｻﾑﾈｰﾙｻｲｽﾞ"), thumbs), 0, 0);
    tl->addWidget(cmbThumbSize, 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("ﾎﾞｰﾀﾞｰ"), thumbs), 0, 2);
    tl->addWidget(cmbThumbBoder, 0, 3);
    tl->addWidget(new QLabel(QStringLiteral("ｽﾍﾟｰｽ"), thumbs), 0, 4);
    tl->addWidget(cmbThumbCellpadding, 0, 5);
    // Colour and bold changes in the title and comment rows redisplay the settings; the thumbnail
    // title row does not (see connectThumbnailLists).
    addFontRow(tl, thumbs, 1, QStringLiteral("ﾀｲﾄﾙ"), QStringLiteral("PageTitle"), cmbPageTitleFontPoint,
               cmbPageTitleColor, chkPageTitleBold, 2);
    addFontRow(tl, thumbs, 2, QStringLiteral("ｺﾒﾝﾄ"), QStringLiteral("PageComment"), cmbPageCommentFontPoint,
               cmbPageCommentColor, chkPageCommentBold, 2);
    addFontRow(tl, thumbs, 3, QStringLiteral("ｻﾑﾈｰﾙﾀｲﾄﾙ"), QStringLiteral("ThumbTitle"), cmbThumbTitleFontPoint,
               cmbThumbTitleColor, chkThumbTitleBold, 2);
    return thumbs;
}

QWidget* frmHtmlPageMaker::buildThumbnailPictogram(int k)
{
    // k is 0 or 1, and n is the one-based suffix of every object name, so pictogram 0 yields
    // "fraT1", "txtT1_1" and so on.
    const QString n = QString::number(k + 1);
    auto* fra = new QFrame(fraLayoutSet);
    fra->setObjectName(QStringLiteral("fraT") + n);
    fra->setFrameShape(QFrame::Box);
    // Auto-filling makes the frame paint its palette background.
    fra->setAutoFillBackground(true);
    // The member arrays are filled here by index k. connectThumbnailPictogram reads the same
    // slots, so it must run afterwards.
    fraT[size_t(k)] = fra;
    auto* pl = new QGridLayout(fra);
    pl->setSpacing(3);
    auto* title = new TypedLineEdit(fra);
    title->setObjectName(QStringLiteral("txtT%1_1").arg(n));
    title->setPlaceholderText(QStringLiteral("ページタイトル"));
    auto* comment = new TypedLineEdit(fra);
    comment->setObjectName(QStringLiteral("txtT%1_2").arg(n));
    comment->setPlaceholderText(QStringLiteral("ページコメント"));
    txtTitle[size_t(k)] = title;
    txtComment[size_t(k)] = comment;
    // row counts the grid rows used so far, and each helper returns the next free row. In
    // pictogram 1, which starts with the root link row, every later row is shifted down by one.
    int row = 0;
    // Only the second pictogram carries the root page link, so lblT2_14, txtT2_3 and cmdT2_3 are
    // created once, here.
    if (k == 1)
        addRootLinkRow(pl, row++);
    pl->addWidget(title, row++, 0, 1, 4);
    pl->addWidget(comment, row++, 0, 1, 4);
    auto* check = new QCheckBox(QStringLiteral("ｻﾑﾈｰﾙﾀｲﾄﾙ表示"), fra);
    check->setObjectName(QStringLiteral("chkT%1_1").arg(n));
    chkThumbTitle[size_t(k)] = check;
    pl->addWidget(check, row++, 0, 1, 4);
    row = addPerRowLabels(pl, row, k);
    row = addPageLinkRows(pl, row, k);
    // The colour label spans four columns like the text fields, and the labels of both pictograms
    // run the same chooseBackColour.
    auto* back = new ClickLabel(QStringLiteral("バックカラー設定"), fra, [this] { chooseBackColour(); });
    back->setObjectName(QStringLiteral("lblT%1_11").arg(n));
    back->setFrameShape(QFrame::Panel);
    lblBackColor[size_t(k)] = back;
    pl->addWidget(back, row++, 0, 1, 4);
    return fra;
}

void frmHtmlPageMaker::addRootLinkRow(QGridLayout* pl, int row)
{
    // The layout was constructed on the pictogram frame, so parentWidget returns that frame as the
    // parent of the new widgets.
    QWidget* fra = pl->parentWidget();
    lblT2_14 = new QLabel(QStringLiteral("ﾙｰﾄﾍﾟｰｼﾞへのﾘﾝｸ"), fra);
    lblT2_14->setObjectName(QStringLiteral("lblT2_14"));
    // Typed text travels through the textChanged handler in connectThumbnailSettings into
    // RootLink. cmdT2_3_Click writes a chosen file back into this field.
    txtT2_3 = new TypedLineEdit(fra);
    txtT2_3->setObjectName(QStringLiteral("txtT2_3"));
    cmdT2_3 = new QPushButton(QStringLiteral("..."), fra);
    cmdT2_3->setObjectName(QStringLiteral("cmdT2_3"));
    pl->addWidget(lblT2_14, row, 0);
    // The label takes column 0, the field columns 1–2 and the button column 3, matching the
    // four-column width of the rows below.
    pl->addWidget(txtT2_3, row, 1, 1, 2);
    pl->addWidget(cmdT2_3, row, 3);
}

int frmHtmlPageMaker::addPerRowLabels(QGridLayout* pl, int row, int k)
{
    QWidget* fra = pl->parentWidget();
    const QString n = QString::number(k + 1);
    const QString tip = QStringLiteral("クリックすると変更できます");
    // Both labels start empty and both run AskThumbsPerRow when clicked, so either one changes the
    // count per row.
    auto* perTitle = new ClickLabel(QString(), fra, [this] { AskThumbsPerRow(); });
    perTitle->setObjectName(QStringLiteral("lblT%1_7").arg(n));
    perTitle->setToolTip(tip);
    auto* perThumb = new ClickLabel(QString(), fra, [this] { AskThumbsPerRow(); });
    perThumb->setObjectName(QStringLiteral("lblT%1_10").arg(n));
    perThumb->setToolTip(tip);
    auto* rows = new QLabel(fra);
    rows->setObjectName(QStringLiteral("lblT%1_12").arg(n));
    lblPerRowTitle[size_t(k)] = perTitle;
    lblPerRowThumb[size_t(k)] = perThumb;
    lblRows[size_t(k)] = rows;
    // The thumbnail label is placed left of the title label, the reverse of their creation order.
    // The row count label takes column 3, after its 行数 caption.
    pl->addWidget(perThumb, row, 0);
    pl->addWidget(perTitle, row, 1);
    pl->addWidget(new QLabel(QStringLiteral("行数"), fra), row, 2);
    pl->addWidget(rows, row++, 3);
    return row;
}

int frmHtmlPageMaker::addPageLinkRows(QGridLayout* pl, int row, int k)
{
    QWidget* fra = pl->parentWidget();
    const QString n = QString::number(k + 1);
    // ▲ and ▼ sit at the two ends of the link row, with the 前 and 次 buttons inside them. The
    // buttons run chooseLink(false) for PrevPageLink and chooseLink(true) for NextPageLink.
    auto* prev = new QLabel(QStringLiteral("▲"), fra);
    prev->setObjectName(QStringLiteral("lblT%1_2").arg(n));
    auto* next = new QLabel(QStringLiteral("▼"), fra);
    next->setObjectName(QStringLiteral("lblT%1_4").arg(n));
    lblPrev[size_t(k)] = prev;
    lblNext[size_t(k)] = next;
    auto* prevButton = new QPushButton(QStringLiteral("前"), fra);
    prevButton->setObjectName(QStringLiteral("cmdT%1_1").arg(n));
    auto* nextButton = new QPushButton(QStringLiteral("次"), fra);
    nextButton->setObjectName(QStringLiteral("cmdT%1_2").arg(n));
    cmdPrev[size_t(k)] = prevButton;
    cmdNext[size_t(k)] = nextButton;
    // The page number field's text goes to txtThumbPageNo_Change together with k.
    auto* pageNo = new TypedLineEdit(fra);
    pageNo->setObjectName(QStringLiteral("txtThumbPageNo_%1").arg(n));
    txtThumbPageNo[size_t(k)] = pageNo;
    // The caption spans four columns, but the link row below uses five, with ▼ in column 4.
    pl->addWidget(new QLabel(QStringLiteral("他のサムネールページへのリンク"), fra), row++, 0, 1, 4);
    pl->addWidget(prev, row, 0);
    pl->addWidget(prevButton, row, 1);
    pl->addWidget(pageNo, row, 2);
    pl->addWidget(nextButton, row, 3);
    pl->addWidget(next, row++, 4);
    return row;
}

void frmHtmlPageMaker::connectThumbnailSettings()
{
    // textChanged fires on setText as well as on typing, so names put in by the 参照 handlers also
    // pass through these slots.
    connect(txtPageFolder, &QLineEdit::textChanged, this, &frmHtmlPageMaker::txtPageFolder_Change);
    connect(txtPageName, &QLineEdit::textChanged, this, &frmHtmlPageMaker::txtPageName_Change);
    connect(cmdPageFolder, &QPushButton::clicked, this, &frmHtmlPageMaker::cmdPageFolder_Click);
    connect(cmdPageName, &QPushButton::clicked, this, &frmHtmlPageMaker::cmdPageName_Click);
    // Text reaches RootLink only when AcceptTypedText yields a value; otherwise nothing is stored.
    // The setText in cmdT2_3_Click lands here too, carrying the value it has just stored.
    connect(txtT2_3, &QLineEdit::textChanged, this, [this] {
        if (const auto link =
                AcceptTypedText(txtT2_3, QStringLiteral("ルートページへのリンク"), TypedKind::FileName, kMakerCaption))
            cond().RootLink = *link;
    });
    connect(cmdT2_3, &QPushButton::clicked, this, &frmHtmlPageMaker::cmdT2_3_Click);
    // Both pictograms are wired the same way, and k tells the handlers which one changed.
    for (int k = 0; k < 2; ++k)
        connectThumbnailPictogram(k);
    connectThumbnailLists();
}

void frmHtmlPageMaker::connectThumbnailPictogram(int k)
{
    QLineEdit* title = txtTitle[size_t(k)];
    QLineEdit* comment = txtComment[size_t(k)];
    QCheckBox* check = chkThumbTitle[size_t(k)];
    // The title handler is told k. The comment handler is connected directly and gets only the
    // text.
    connect(title, &QLineEdit::textChanged, this, [this, k](const QString& t) { txtTitle_Change(k, t); });
    connect(comment, &QLineEdit::textChanged, this, &frmHtmlPageMaker::txtComment_Change);
    // Pressing Return in either field commits at once: it marks the page edited and redisplays
    // without waiting for another change.
    for (QLineEdit* box : {title, comment}) {
        connect(box, &QLineEdit::returnPressed, this, [this] {
            setEdited();
            redisplay();
        });
    }
    // The boxes of both pictograms write the same ThumbTitleDisp, without a redisplay.
    connect(check, &QCheckBox::clicked, this, [this, check] { checkBox(check, cond().ThumbTitleDisp, false); });
    connect(txtThumbPageNo[size_t(k)], &QLineEdit::textChanged, this,
            [this, k](const QString& t) { txtThumbPageNo_Change(k, t); });
    connect(cmdPrev[size_t(k)], &QPushButton::clicked, this, [this] { chooseLink(false); });
    connect(cmdNext[size_t(k)], &QPushButton::clicked, this, [this] { chooseLink(true); });
}

void frmHtmlPageMaker::connectThumbnailLists()
{
    // The two size lists go through chooseSize. Every other list here goes through chooseCompared,
    // with the value to store worked out from the index.
    connect(cmbDispSize, &QComboBox::activated, this,
            [this] { chooseSize(cmbDispSize, cond().DispWidth, cond().DispHeight); });
    connect(cmbThumbSize, &QComboBox::activated, this,
            [this] { chooseSize(cmbThumbSize, cond().ThumbWidth, cond().ThumbHeight); });
    // FrameUse is stored as the index itself.
    connect(cmbFrame, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbFrame, cond().FrameUse, i, true, true); });
    // Pointers to members let one loop wire four lists to four int16_t fields of the condition.
    const std::array<std::pair<QComboBox*, int16_t HtmlPageCondition::*>, 4> spaces{
        {{cmbHSpace, &HtmlPageCondition::HSpace},
         {cmbVSpace, &HtmlPageCondition::VSpace},
         {cmbFHSpace, &HtmlPageCondition::FHSpace},
         {cmbFVSpace, &HtmlPageCondition::FVSpace}}};
    for (const auto& space : spaces) {
        // Not a structured binding: clang before 16 cannot capture one.
        QComboBox* box = space.first;
        int16_t HtmlPageCondition::*field = space.second;
        // The stored value is i * 10, so picking index 25 stores 250.
        connect(box, &QComboBox::activated, this,
                [this, box, field](int i) { chooseCompared(box, cond().*field, i * 10, false, true); });
    }
    connect(cmbThumbBoder, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbThumbBoder, cond().ThumbBorder, i, true, true); });
    connect(cmbThumbCellpadding, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbThumbCellpadding, cond().ThumbCellpadding, i, true, true); });
    // The last argument is true for the page title and page comment rows and false for the
    // thumbnail title row.
    connectFontRow(
        cmbPageTitleFontPoint, cmbPageTitleColor, chkPageTitleBold,
        {&HtmlPageCondition::PageTitleFontPoint, &HtmlPageCondition::PageTitleColor, &HtmlPageCondition::PageTitleBold},
        QStringLiteral("ページタイトル文字色"), true);
    connectFontRow(cmbPageCommentFontPoint, cmbPageCommentColor, chkPageCommentBold,
                   {&HtmlPageCondition::PageCommentFontPoint, &HtmlPageCondition::PageCommentColor,
                    &HtmlPageCondition::PageCommentBold},
                   QStringLiteral("ページコメント文字色"), true);
    connectFontRow(cmbThumbTitleFontPoint, cmbThumbTitleColor, chkThumbTitleBold,
                   {&HtmlPageCondition::ThumbTitleFontPoint, &HtmlPageCondition::ThumbTitleColor,
                    &HtmlPageCondition::ThumbTitleBold},
                   QStringLiteral("サムネールタイトル文字色"), false);
}

// --- The display page panel ---

void frmHtmlPageMaker::buildDisplayPanel()
{
    // The layout is installed on fraFullFrame, and every widget of this panel is a child of that
    // frame or of a frame inside it.
    auto* grid = new QGridLayout(fraFullFrame);
    grid->setContentsMargins(6, 6, 6, 6);
    chkFullFramePage = new QCheckBox(QStringLiteral("フルフレームページあり"), fraFullFrame);
    chkFullFramePage->setObjectName(QStringLiteral("chkFullFramePage"));
    grid->addWidget(chkFullFramePage, 0, 0, 1, 2);
    // This must run before the next two lines. It creates chkStyleSeet and fraFullFrameLayout,
    // which would still be null when they are added to the grid.
    buildDisplayPictograms();
    grid->addWidget(chkStyleSeet, 1, 0);
    // The pictograms take column 0 over rows 2–3, and the photo and text frames stack in column 1.
    // Row 3 absorbs any spare height.
    grid->addWidget(fraFullFrameLayout, 2, 0, 2, 1);
    grid->addWidget(buildPhotoSettingsFrame(), 2, 1);
    grid->addWidget(buildTextSettingsFrame(), 3, 1);
    grid->setRowStretch(3, 1);
    // Wiring reads the widgets of both settings frames and all of chkD, so it comes after all of
    // them are built.
    connectDisplaySettings();
}

void frmHtmlPageMaker::buildDisplayPictograms()
{
    fraFullFrameLayout = new QFrame(fraFullFrame);
    fraFullFrameLayout->setObjectName(QStringLiteral("fraFullFrameLayout"));
    auto* ll = new QVBoxLayout(fraFullFrameLayout);
    // This box is parented to fraFullFrame rather than to the pictogram column, and it goes into
    // the panel's grid rather than into this column's layout.
    chkStyleSeet = new QCheckBox(QStringLiteral("ｽﾀｲﾙｼｰﾄﾀｲﾌﾟ(どこでも配置)"), fraFullFrame);
    chkStyleSeet->setObjectName(QStringLiteral("chkStyleSeet"));
    chkDispTextInner =
        new QCheckBox(QStringLiteral("タイトル、コメント、撮影日時を写真内に書き込み"), fraFullFrameLayout);
    chkDispTextInner->setObjectName(QStringLiteral("chkDispTextInner"));
    ll->addWidget(chkDispTextInner);
    const QStringList pictogramCaptions{
        QStringLiteral("フレームあり・写真外に文字"), QStringLiteral("フレームなし・写真外に文字"),
        QStringLiteral("フレームあり・写真内に文字"), QStringLiteral("フレームなし・写真内に文字")};
    const QStringList showCaptions{QStringLiteral("ﾀｲﾄﾙ"), QStringLiteral("ｺﾒﾝﾄ"), QStringLiteral("撮影日"),
                                   QStringLiteral("撮影時刻")};
    // There are four pictograms, d 0 to 3, in the order of pictogramCaptions, and both fraD and
    // chkD are indexed by d.
    for (int d = 0; d < 4; ++d) {
        auto* fra = new QFrame(fraFullFrameLayout);
        fra->setObjectName(QStringLiteral("fraD%1").arg(d + 1));
        fra->setFrameShape(QFrame::Box);
        fra->setAutoFillBackground(true);
        fraD[size_t(d)] = fra;
        auto* fl = new QGridLayout(fra);
        fl->addWidget(new QLabel(pictogramCaptions[d], fra), 0, 0, 1, 2);
        auto* picture = new QLabel(QStringLiteral("写真"), fra);
        picture->setAlignment(Qt::AlignCenter);
        // A grey box labelled 写真 marks where the photo sits. It takes rows 1–4 of column 0, beside
        // the four checkboxes.
        picture->setMinimumSize(160, 90);
        picture->setStyleSheet(QStringLiteral("background-color: #808080; color: white"));
        fl->addWidget(picture, 1, 0, 4, 1);
        // Box s shows showCaptions[s] and is named with one-based numbers, so d 2 and s 0 give
        // "chkD3_1".
        for (int s = 0; s < 4; ++s) {
            auto* box = new QCheckBox(showCaptions[s], fra);
            box->setObjectName(QStringLiteral("chkD%1_%2").arg(d + 1).arg(s + 1));
            chkD[size_t(d)][size_t(s)] = box;
            fl->addWidget(box, 1 + s, 1);
        }
        ll->addWidget(fra);
    }
    // The stretch keeps the pictograms packed at the top when the column is taller than they need.
    ll->addStretch(1);
}

QWidget* frmHtmlPageMaker::buildPhotoSettingsFrame()
{
    fraPhotoSet = new QFrame(fraFullFrame);
    fraPhotoSet->setObjectName(QStringLiteral("fraPhotoSet"));
    auto* pl = new QGridLayout(fraPhotoSet);
    chkDispTriming = new QCheckBox(QStringLiteral("ﾄﾘﾐﾝｸﾞ"), fraPhotoSet);
    chkDispTriming->setObjectName(QStringLiteral("chkDispTriming"));
    QStringList overscan;
    // This gives eleven items from 1.00 to 1.20 in steps of 0.02 (i 5 gives "1.10"). The choice is
    // handled by cmbOverScan_Click, not stored by index as the other lists are.
    for (int i = 0; i <= 10; ++i)
        overscan << QString::number(1 + 0.02 * i, 'f', 2);
    cmbOverScan = makeList(fraPhotoSet, QStringLiteral("cmbOverScan"), overscan);
    // JpgLevel is stored as index + 10, so index 0 gives 10 and index 90 gives 100, which holds
    // while this list starts at 10 and steps by 1.
    cmbJpgLevel = makeList(fraPhotoSet, QStringLiteral("cmbJpgLevel"), numbers(10, 100));
    // Display border and cell padding are stored as the index itself.
    cmbDispBorder = makeList(fraPhotoSet, QStringLiteral("cmbDispBorder"), numbers(0, 50));
    cmbDispCellpadding = makeList(fraPhotoSet, QStringLiteral("cmbDispCellpadding"), numbers(0, 50));
    pl->addWidget(new QLabel(QStringLiteral("写真"), fraPhotoSet), 0, 0);
    pl->addWidget(chkDispTriming, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("ｵｰﾊﾞｰｽｷｬﾝ"), fraPhotoSet), 1, 0);
    pl->addWidget(cmbOverScan, 1, 1);
    pl->addWidget(new QLabel(QStringLiteral("JPEG品質"), fraPhotoSet), 2, 0);
    pl->addWidget(cmbJpgLevel, 2, 1);
    pl->addWidget(new QLabel(QStringLiteral("ﾎﾞｰﾀﾞｰ"), fraPhotoSet), 3, 0);
    pl->addWidget(cmbDispBorder, 3, 1);
    pl->addWidget(new QLabel(QStringLiteral("ｽﾍﾟｰｽ"), fraPhotoSet), 4, 0);
    pl->addWidget(cmbDispCellpadding, 4, 1);
    return fraPhotoSet;
}

QWidget* frmHtmlPageMaker::buildTextSettingsFrame()
{
    fraTextSet = new QFrame(fraFullFrame);
    fraTextSet->setObjectName(QStringLiteral("fraTextSet"));
    auto* tl = new QGridLayout(fraTextSet);
    // With colourSpan 1 the colour list takes column 2 and the bold box column 3, one column
    // narrower than the thumbnail font rows.
    addFontRow(tl, fraTextSet, 0, QStringLiteral("ﾀｲﾄﾙ"), QStringLiteral("DispTitle"), cmbDispTitleFontPoint,
               cmbDispTitleColor, chkDispTitleBold, 1);
    addFontRow(tl, fraTextSet, 1, QStringLiteral("ｺﾒﾝﾄ"), QStringLiteral("DispComment"), cmbDispCommentFontPoint,
               cmbDispCommentColor, chkDispCommentBold, 1);
    addFontRow(tl, fraTextSet, 2, QStringLiteral("撮影日時"), QStringLiteral("DispDate"), cmbDispDateFontPoint,
               cmbDispDateColor, chkDispDateBold, 1);
    chkDispNengo = new QCheckBox(QStringLiteral("年号表示"), fraTextSet);
    chkDispNengo->setObjectName(QStringLiteral("chkDispNengo"));
    chkDispWeek = new QCheckBox(QStringLiteral("曜日表示"), fraTextSet);
    chkDispWeek->setObjectName(QStringLiteral("chkDispWeek"));
    // The 年号表示 and 曜日表示 boxes share row 3, under the point and colour columns.
    tl->addWidget(chkDispNengo, 3, 1);
    tl->addWidget(chkDispWeek, 3, 2);
    return fraTextSet;
}

void frmHtmlPageMaker::connectDisplaySettings()
{
    // Column s of every pictogram maps to one field in caption order: title, comment, date, time.
    // The same box in all four pictograms therefore writes the same field.
    static constexpr int16_t HtmlPageCondition::*kShown[4] = {
        &HtmlPageCondition::DispTitle, &HtmlPageCondition::DispComment, &HtmlPageCondition::DispDate,
        &HtmlPageCondition::DispTime};
    for (const auto& row : chkD) {
        for (size_t s = 0; s < 4; ++s) {
            QCheckBox* box = row[s];
            int16_t HtmlPageCondition::*field = kShown[s];
            // None of the pictogram boxes redisplay; only the full-frame and text-inside boxes
            // below do.
            connect(box, &QCheckBox::clicked, this, [this, box, field] { checkBox(box, cond().*field, false); });
        }
    }
    connect(chkFullFramePage, &QCheckBox::clicked, this,
            [this] { checkBox(chkFullFramePage, cond().FullFramePage, true); });
    connect(chkDispTextInner, &QCheckBox::clicked, this,
            [this] { checkBox(chkDispTextInner, cond().DispTextInner, true); });
    // chkStyleSeet has its own handler instead of going through checkBox.
    connect(chkStyleSeet, &QCheckBox::clicked, this, &frmHtmlPageMaker::chkStyleSeet_Click);
    connect(chkDispTriming, &QCheckBox::clicked, this, [this] { checkBox(chkDispTriming, cond().DispTriming, false); });
    connect(chkDispNengo, &QCheckBox::clicked, this, [this] { checkBox(chkDispNengo, cond().DispNengo, false); });
    connect(chkDispWeek, &QCheckBox::clicked, this, [this] { checkBox(chkDispWeek, cond().DispWeek, false); });
    connectDisplayLists();
}

void frmHtmlPageMaker::connectDisplayLists()
{
    // None of the display page lists redisplay after a choice.
    connect(cmbDispBorder, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbDispBorder, cond().DispBorder, i, false, false); });
    connect(cmbDispCellpadding, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbDispCellpadding, cond().DispCellpadding, i, false, false); });
    // index + 10 is the JPEG level, matching the list built in buildPhotoSettingsFrame.
    connect(cmbJpgLevel, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbJpgLevel, cond().JpgLevel, i + 10, false, false); });
    connect(cmbOverScan, &QComboBox::activated, this, &frmHtmlPageMaker::cmbOverScan_Click);
    // All three display rows pass false, so their colour and bold changes never redisplay.
    connectFontRow(
        cmbDispTitleFontPoint, cmbDispTitleColor, chkDispTitleBold,
        {&HtmlPageCondition::DispTitleFontPoint, &HtmlPageCondition::DispTitleColor, &HtmlPageCondition::DispTitleBold},
        QStringLiteral("ディスプレーページのタイトルカラー"), false);
    connectFontRow(cmbDispCommentFontPoint, cmbDispCommentColor, chkDispCommentBold,
                   {&HtmlPageCondition::DispCommentFontPoint, &HtmlPageCondition::DispCommentColor,
                    &HtmlPageCondition::DispCommentBold},
                   QStringLiteral("ディスプレーページのコメントカラー"), false);
    connectFontRow(
        cmbDispDateFontPoint, cmbDispDateColor, chkDispDateBold,
        {&HtmlPageCondition::DispDateFontPoint, &HtmlPageCondition::DispDateColor, &HtmlPageCondition::DispDateBold},
        QStringLiteral("ディスプレーページの日時カラー"), false);
}

// The point list never redisplays; the colour list and the bold box redisplay the
// settings when redisplayAfter (the thumbnail page's title and comment show them).
void frmHtmlPageMaker::connectFontRow(QComboBox* points, QComboBox* colour, QCheckBox* bold,
                                      const FontRowFields& fields, const QString& colourTitle, bool redisplayAfter)
{
    // The index picks kFontPoints[i], so the items from pointItems() and kFontPoints must keep the
    // same length and order.
    connect(points, &QComboBox::activated, this, [this, points, field = fields.points](int i) {
        chooseCompared(points, cond().*field, kFontPoints[i], false, false);
    });
    // colourTitle and redisplayAfter are captured by value, because this function's arguments are
    // gone by the time the signal fires.
    connect(colour, &QComboBox::activated, this, [this, colour, field = fields.colour, colourTitle, redisplayAfter] {
        chooseColour(colour, cond().*field, colourTitle, redisplayAfter);
    });
    connect(bold, &QCheckBox::clicked, this,
            [this, bold, field = fields.bold, redisplayAfter] { checkBox(bold, cond().*field, redisplayAfter); });
}

} // namespace zv
