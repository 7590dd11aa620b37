#include "app/web/htmlmaker/frmHtmlPageMaker.h"

#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmFileSelectBox.h"
#include "app/dialogs/twips.h"
#include "app/foundation/formatting.h"
#include "app/foundation/makergrid.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/settingsstore.h"
#include "app/web/htmlmaker/frmTextAreaEdit.h"
#include "app/web/htmlmaker/htmllayout.h"
#include "app/web/htmlmaker/htmlreedit.h"
#include "control/base/derivednames.h"
#include "platform/controls/choiceservice.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kCols = 7;
constexpr int32_t kViewColour = 0xFFC0C0;
constexpr int kFontPoints[7] = {8, 10, 12, 14, 18, 24, 36};

const char* const kColorNames[10] = {"ﾌｫｰﾑの色", "黒", "赤", "緑", "黄 ", "青", "マゼンタ", "シアン", "白", "色指定"};
constexpr int32_t kColorValues[9] = {rgb(236, 233, 216), 0,        0xFF,     0xFF00,  0xFFFF,
                                     0xFF0000,           0xFF00FF, 0xFFFF00, 0xFFFFFF};

QColor qcolor(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString styleColour(int32_t c)
{
    return qcolor(c).name();
}

// A label that answers a click (the pictograms' count and colour labels).
class ClickLabel : public QLabel
{
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_click(std::move(onClick))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && isEnabled() && m_click)
            m_click();
    }

private:
    std::function<void()> m_click;
};

QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QStringList numbers(int from, int to, int step = 1)
{
    QStringList items;
    for (int i = from; i <= to; i += step)
        items << QString::number(i);
    return items;
}

QStringList pointItems()
{
    QStringList items;
    for (int p : kFontPoints)
        items << QString::number(p);
    return items;
}

QStringList colourItems()
{
    QStringList items;
    for (const char* n : kColorNames)
        items << QString::fromUtf8(n);
    return items;
}

void select(QComboBox* box, int index)
{
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

void setChecked(QCheckBox* box, int16_t value)
{
    box->setChecked(value != 0);
}

int16_t boxValue(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

void setText(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

frmHtmlPageMaker::frmHtmlPageMaker(HtmlMakerHost& host, HtmlMakerSession& session, QWidget* parent)
    : QDialog(parent), m_host(host), m_session(session)
{
    setObjectName(QStringLiteral("frmHtmlPageMaker"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    m_enterClock.start();
    buildWindow();
    Form_Load();
}

frmHtmlPageMaker::~frmHtmlPageMaker() = default;

void frmHtmlPageMaker::buildWindow()
{
    setWindowTitle(QStringLiteral("HTMLページメーカー"));
    fraButton = new QWidget(this);
    fraButton->setObjectName(QStringLiteral("fraButton"));
    auto* buttons = new QHBoxLayout(fraButton);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(3);
    const QStringList captions{QStringLiteral("写真一覧"),        QStringLiteral("ｻﾑﾈｰﾙ頁"), QStringLiteral("ﾌﾙﾌﾚｰﾑ頁"),
                               QStringLiteral("HTMLﾍﾟｰｼﾞ(作成)"), QStringLiteral("新規"),    QStringLiteral("再編集"),
                               QStringLiteral("閉じる"),          QStringLiteral("ヘルプ")};
    for (int i = 0; i < 8; ++i) {
        Command1[size_t(i)] = new QPushButton(captions[i], fraButton);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
        Command1[size_t(i)]->setMinimumWidth(Command1[size_t(i)]->fontMetrics().horizontalAdvance(captions[i]) + 14);
        buttons->addWidget(Command1[size_t(i)]);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        if (i == 2)
            buttons->addSpacing(10);
    }
    buttons->addStretch(1);

    msfTable = new FlexGrid(this);
    msfTable->setObjectName(QStringLiteral("msfTable"));
    connect(msfTable, &FlexGrid::click, this, &frmHtmlPageMaker::msfTable_Click);
    connect(msfTable, &FlexGrid::mouseDown, this, &frmHtmlPageMaker::msfTable_MouseDown);
    connect(msfTable, &FlexGrid::mouseMove, this, &frmHtmlPageMaker::msfTable_MouseMove);
    connect(msfTable, &FlexGrid::mouseUp, this, &frmHtmlPageMaker::msfTable_MouseUp);
    connect(msfTable, &FlexGrid::scroll, this, [this] { hideEditor(false); });

    Text3 = new QPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->hide();
    Text3->installEventFilter(new CellEditorFilter(
        Text3, [this] { return Text3_Enter(false); }, [this] { Text3_Enter(true); }, [this] { Text3_DoubleClick(); }));

    fraLayoutSet = new QWidget(this);
    fraLayoutSet->setObjectName(QStringLiteral("fraLayoutSet"));
    fraLayoutSet->hide();
    fraFullFrame = new QWidget(this);
    fraFullFrame->setObjectName(QStringLiteral("fraFullFrame"));
    fraFullFrame->hide();
    buildThumbnailPanel();
    buildDisplayPanel();

    fraProgress = new QFrame(this);
    fraProgress->setObjectName(QStringLiteral("fraProgress"));
    auto* progress = new QHBoxLayout(fraProgress);
    progress->setContentsMargins(2, 0, 2, 0);
    Label5 = new QLabel(QStringLiteral("写真一覧"), fraProgress);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setMinimumWidth(160);
    ProgressBar1 = new QProgressBar(fraProgress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    progress->addWidget(Label5);
    progress->addWidget(ProgressBar1, 1);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmHtmlPageMaker::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, &frmHtmlPageMaker::Timer2_Timer);

    Command1[0]->setStyleSheet(QStringLiteral("background-color: %1").arg(styleColour(kViewColour)));
}

void frmHtmlPageMaker::buildThumbnailPanel()
{
    auto* grid = new QGridLayout(fraLayoutSet);
    grid->setContentsMargins(6, 6, 6, 6);

    // File name frame.
    auto* files = new QFrame(fraLayoutSet);
    files->setFrameShape(QFrame::StyledPanel);
    auto* fl = new QGridLayout(files);
    fl->addWidget(new QLabel(QStringLiteral("ﾌｧｲﾙ名"), files), 0, 0, 1, 3);
    fl->addWidget(new QLabel(QStringLiteral("ｻﾑﾈｰﾙﾍﾟｰｼﾞﾙｰﾄﾌｫﾙﾀﾞｰ"), files), 1, 0);
    txtPageFolder = new QLineEdit(files);
    txtPageFolder->setObjectName(QStringLiteral("txtPageFolder"));
    cmdPageFolder = new QPushButton(QStringLiteral("参照"), files);
    cmdPageFolder->setObjectName(QStringLiteral("cmdPageFolder"));
    fl->addWidget(txtPageFolder, 1, 1);
    fl->addWidget(cmdPageFolder, 1, 2);
    fl->addWidget(new QLabel(QStringLiteral("ｻﾑﾈｰﾙﾍﾟｰｼﾞﾌｧｲﾙ名(拡張子は付けないで下さい)"), files), 2, 0);
    txtPageName = new QLineEdit(files);
    txtPageName->setObjectName(QStringLiteral("txtPageName"));
    cmdPageName = new QPushButton(QStringLiteral("参照"), files);
    cmdPageName->setObjectName(QStringLiteral("cmdPageName"));
    fl->addWidget(txtPageName, 2, 1);
    fl->addWidget(cmdPageName, 2, 2);
    grid->addWidget(files, 0, 0, 1, 2);
    connect(txtPageFolder, &QLineEdit::textChanged, this, [this](const QString& t) {
        cond().PageFolder = t;
        if (!SettingsShowing)
            setEdited();
    });
    connect(txtPageName, &QLineEdit::textChanged, this, [this](const QString& t) {
        cond().PageName = t;
        setCaption();
        if (!SettingsShowing)
            setEdited();
    });
    connect(cmdPageFolder, &QPushButton::clicked, this, &frmHtmlPageMaker::cmdPageFolder_Click);
    connect(cmdPageName, &QPushButton::clicked, this, &frmHtmlPageMaker::cmdPageName_Click);

    // Display and spaces.
    auto* disp = new QFrame(fraLayoutSet);
    disp->setFrameShape(QFrame::StyledPanel);
    auto* dl = new QGridLayout(disp);
    cmbDispSize = makeList(disp, QStringLiteral("cmbDispSize"),
                           {QStringLiteral("1280,1024"), QStringLiteral("1280,960"), QStringLiteral("1024,768"),
                            QStringLiteral("800,600")});
    cmbFrame = makeList(disp, QStringLiteral("cmbFrame"), {QStringLiteral("なし"), QStringLiteral("あり")});
    cmbHSpace = makeList(disp, QStringLiteral("cmbHSpace"), numbers(0, 500, 10));
    cmbVSpace = makeList(disp, QStringLiteral("cmbVSpace"), numbers(0, 500, 10));
    cmbFHSpace = makeList(disp, QStringLiteral("cmbFHSpace"), numbers(0, 500, 10));
    cmbFVSpace = makeList(disp, QStringLiteral("cmbFVSpace"), numbers(0, 500, 10));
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
    grid->addWidget(disp, 1, 0);

    // Thumbnails and fonts.
    auto* thumbs = new QFrame(fraLayoutSet);
    thumbs->setFrameShape(QFrame::StyledPanel);
    auto* tl = new QGridLayout(thumbs);
    cmbThumbSize = makeList(thumbs, QStringLiteral("cmbThumbSize"),
                            {QStringLiteral("580,435"), QStringLiteral("480,360"), QStringLiteral("380,285"),
                             QStringLiteral("320,240"), QStringLiteral("280,210"), QStringLiteral("240,180"),
                             QStringLiteral("200,150"), QStringLiteral("160,120"), QStringLiteral("140,105"),
                             QStringLiteral("120,90"), QStringLiteral("100,75"), QStringLiteral("80,60")});
    cmbThumbSize->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbThumbBoder = makeList(thumbs, QStringLiteral("cmbThumbBoder"), numbers(0, 50));
    cmbThumbCellpadding = makeList(thumbs, QStringLiteral("cmbThumbCellpadding"), numbers(0, 50));
    tl->addWidget(new QLabel(QStringLiteral("ｻﾑﾈｰﾙｻｲｽﾞ"), thumbs), 0, 0);
    tl->addWidget(cmbThumbSize, 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("ﾎﾞｰﾀﾞｰ"), thumbs), 0, 2);
    tl->addWidget(cmbThumbBoder, 0, 3);
    tl->addWidget(new QLabel(QStringLiteral("ｽﾍﾟｰｽ"), thumbs), 0, 4);
    tl->addWidget(cmbThumbCellpadding, 0, 5);
    auto fontRow = [&](int row, const QString& caption, const QString& name, QComboBox*& points, QComboBox*& colour,
                       QCheckBox*& bold) {
        tl->addWidget(new QLabel(caption, thumbs), row, 0);
        points = makeList(thumbs, QStringLiteral("cmb%1FontPoint").arg(name), pointItems());
        colour = makeList(thumbs, QStringLiteral("cmb%1Color").arg(name), colourItems());
        bold = new QCheckBox(QStringLiteral("太字"), thumbs);
        bold->setObjectName(QStringLiteral("chk%1Bold").arg(name));
        tl->addWidget(points, row, 1);
        tl->addWidget(colour, row, 2, 1, 2);
        tl->addWidget(bold, row, 4);
    };
    fontRow(1, QStringLiteral("ﾀｲﾄﾙ"), QStringLiteral("PageTitle"), cmbPageTitleFontPoint, cmbPageTitleColor,
            chkPageTitleBold);
    fontRow(2, QStringLiteral("ｺﾒﾝﾄ"), QStringLiteral("PageComment"), cmbPageCommentFontPoint, cmbPageCommentColor,
            chkPageCommentBold);
    fontRow(3, QStringLiteral("ｻﾑﾈｰﾙﾀｲﾄﾙ"), QStringLiteral("ThumbTitle"), cmbThumbTitleFontPoint, cmbThumbTitleColor,
            chkThumbTitleBold);
    grid->addWidget(thumbs, 2, 0);

    // The two pictograms of the thumbnail page.
    for (int k = 0; k < 2; ++k) {
        const QString n = QString::number(k + 1);
        auto* fra = new QFrame(fraLayoutSet);
        fra->setObjectName(QStringLiteral("fraT") + n);
        fra->setFrameShape(QFrame::Box);
        fra->setAutoFillBackground(true);
        fraT[size_t(k)] = fra;
        auto* pl = new QGridLayout(fra);
        pl->setSpacing(3);
        auto* title = new QLineEdit(fra);
        title->setObjectName(QStringLiteral("txtT%1_1").arg(n));
        title->setPlaceholderText(QStringLiteral("ページタイトル"));
        auto* comment = new QLineEdit(fra);
        comment->setObjectName(QStringLiteral("txtT%1_2").arg(n));
        comment->setPlaceholderText(QStringLiteral("ページコメント"));
        txtTitle[size_t(k)] = title;
        txtComment[size_t(k)] = comment;
        int row = 0;
        if (k == 1) {
            lblT2_14 = new QLabel(QStringLiteral("ﾙｰﾄﾍﾟｰｼﾞへのﾘﾝｸ"), fra);
            lblT2_14->setObjectName(QStringLiteral("lblT2_14"));
            txtT2_3 = new QLineEdit(fra);
            txtT2_3->setObjectName(QStringLiteral("txtT2_3"));
            cmdT2_3 = new QPushButton(QStringLiteral("..."), fra);
            cmdT2_3->setObjectName(QStringLiteral("cmdT2_3"));
            pl->addWidget(lblT2_14, row, 0);
            pl->addWidget(txtT2_3, row, 1, 1, 2);
            pl->addWidget(cmdT2_3, row, 3);
            ++row;
            connect(txtT2_3, &QLineEdit::textChanged, this, [this](const QString& t) { cond().RootLink = t; });
            connect(cmdT2_3, &QPushButton::clicked, this, &frmHtmlPageMaker::cmdT2_3_Click);
        }
        pl->addWidget(title, row++, 0, 1, 4);
        pl->addWidget(comment, row++, 0, 1, 4);
        auto* check = new QCheckBox(QStringLiteral("ｻﾑﾈｰﾙﾀｲﾄﾙ表示"), fra);
        check->setObjectName(QStringLiteral("chkT%1_1").arg(n));
        chkThumbTitle[size_t(k)] = check;
        pl->addWidget(check, row++, 0, 1, 4);
        const QString tip = QStringLiteral("クリックすると変更できます");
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
        pl->addWidget(perThumb, row, 0);
        pl->addWidget(perTitle, row, 1);
        pl->addWidget(new QLabel(QStringLiteral("行数"), fra), row, 2);
        pl->addWidget(rows, row++, 3);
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
        auto* pageNo = new QLineEdit(fra);
        pageNo->setObjectName(QStringLiteral("txtThumbPageNo_%1").arg(n));
        txtThumbPageNo[size_t(k)] = pageNo;
        pl->addWidget(new QLabel(QStringLiteral("他のサムネールページへのリンク"), fra), row++, 0, 1, 4);
        pl->addWidget(prev, row, 0);
        pl->addWidget(prevButton, row, 1);
        pl->addWidget(pageNo, row, 2);
        pl->addWidget(nextButton, row, 3);
        pl->addWidget(next, row++, 4);
        auto* back = new ClickLabel(QStringLiteral("バックカラー設定"), fra, [this] { chooseBackColour(); });
        back->setObjectName(QStringLiteral("lblT%1_11").arg(n));
        back->setFrameShape(QFrame::Panel);
        lblBackColor[size_t(k)] = back;
        pl->addWidget(back, row++, 0, 1, 4);
        grid->addWidget(fra, 1, 1, 2, 1);

        connect(title, &QLineEdit::textChanged, this, [this, k](const QString& t) {
            if (SettingsShowing)
                return;
            cond().PageTitle = t;
            setEdited();
            if (k == 0)
                redisplay();
        });
        connect(comment, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (SettingsShowing)
                return;
            cond().PageComment = t;
            setEdited();
        });
        for (QLineEdit* box : {title, comment}) {
            connect(box, &QLineEdit::returnPressed, this, [this] {
                setEdited();
                redisplay();
            });
        }
        connect(check, &QCheckBox::clicked, this, [this, check] { checkBox(check, cond().ThumbTitleDisp, false); });
        connect(pageNo, &QLineEdit::textChanged, this, [this, k](const QString& t) {
            if (SettingsShowing || t.compare(cond().ThumbPageNo, Qt::CaseInsensitive) == 0)
                return;
            cond().ThumbPageNo = t;
            setText(txtThumbPageNo[size_t(1 - k)], t);
            setEdited();
        });
        connect(prevButton, &QPushButton::clicked, this, [this] { chooseLink(false); });
        connect(nextButton, &QPushButton::clicked, this, [this] { chooseLink(true); });
    }
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    connect(cmbDispSize, &QComboBox::activated, this,
            [this] { chooseSize(cmbDispSize, cond().DispWidth, cond().DispHeight); });
    connect(cmbThumbSize, &QComboBox::activated, this,
            [this] { chooseSize(cmbThumbSize, cond().ThumbWidth, cond().ThumbHeight); });
    connect(cmbFrame, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbFrame, cond().FrameUse, i, true, true); });
    const std::array<std::pair<QComboBox*, int16_t HtmlPageCondition::*>, 4> spaces{
        {{cmbHSpace, &HtmlPageCondition::HSpace},
         {cmbVSpace, &HtmlPageCondition::VSpace},
         {cmbFHSpace, &HtmlPageCondition::FHSpace},
         {cmbFVSpace, &HtmlPageCondition::FVSpace}}};
    for (const auto& [box, field] : spaces) {
        connect(box, &QComboBox::activated, this,
                [this, box, field](int i) { chooseCompared(box, cond().*field, i * 10, false, true); });
    }
    connect(cmbThumbBoder, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbThumbBoder, cond().ThumbBorder, i, true, true); });
    connect(cmbThumbCellpadding, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbThumbCellpadding, cond().ThumbCellpadding, i, true, true); });
    connect(cmbPageTitleFontPoint, &QComboBox::activated, this, [this](int i) {
        chooseCompared(cmbPageTitleFontPoint, cond().PageTitleFontPoint, kFontPoints[i], false, false);
    });
    connect(cmbPageCommentFontPoint, &QComboBox::activated, this, [this](int i) {
        chooseCompared(cmbPageCommentFontPoint, cond().PageCommentFontPoint, kFontPoints[i], false, false);
    });
    connect(cmbThumbTitleFontPoint, &QComboBox::activated, this, [this](int i) {
        chooseCompared(cmbThumbTitleFontPoint, cond().ThumbTitleFontPoint, kFontPoints[i], false, false);
    });
    connect(cmbPageTitleColor, &QComboBox::activated, this, [this] {
        chooseColour(cmbPageTitleColor, cond().PageTitleColor, QStringLiteral("ページタイトル文字色"), true);
    });
    connect(cmbPageCommentColor, &QComboBox::activated, this, [this] {
        chooseColour(cmbPageCommentColor, cond().PageCommentColor, QStringLiteral("ページコメント文字色"), true);
    });
    connect(cmbThumbTitleColor, &QComboBox::activated, this, [this] {
        chooseColour(cmbThumbTitleColor, cond().ThumbTitleColor, QStringLiteral("サムネールタイトル文字色"), false);
    });
    connect(chkPageTitleBold, &QCheckBox::clicked, this,
            [this] { checkBox(chkPageTitleBold, cond().PageTitleBold, true); });
    connect(chkPageCommentBold, &QCheckBox::clicked, this,
            [this] { checkBox(chkPageCommentBold, cond().PageCommentBold, true); });
    connect(chkThumbTitleBold, &QCheckBox::clicked, this,
            [this] { checkBox(chkThumbTitleBold, cond().ThumbTitleBold, false); });
}

void frmHtmlPageMaker::buildDisplayPanel()
{
    auto* grid = new QGridLayout(fraFullFrame);
    grid->setContentsMargins(6, 6, 6, 6);
    chkFullFramePage = new QCheckBox(QStringLiteral("フルフレームページあり"), fraFullFrame);
    chkFullFramePage->setObjectName(QStringLiteral("chkFullFramePage"));
    grid->addWidget(chkFullFramePage, 0, 0, 1, 2);

    fraFullFrameLayout = new QFrame(fraFullFrame);
    fraFullFrameLayout->setObjectName(QStringLiteral("fraFullFrameLayout"));
    auto* ll = new QVBoxLayout(fraFullFrameLayout);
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
        picture->setMinimumSize(160, 90);
        picture->setStyleSheet(QStringLiteral("background-color: #808080; color: white"));
        fl->addWidget(picture, 1, 0, 4, 1);
        for (int s = 0; s < 4; ++s) {
            auto* box = new QCheckBox(showCaptions[s], fra);
            box->setObjectName(QStringLiteral("chkD%1_%2").arg(d + 1).arg(s + 1));
            chkD[size_t(d)][size_t(s)] = box;
            fl->addWidget(box, 1 + s, 1);
            int16_t HtmlPageCondition::*field = s == 0   ? &HtmlPageCondition::DispTitle
                                                : s == 1 ? &HtmlPageCondition::DispComment
                                                : s == 2 ? &HtmlPageCondition::DispDate
                                                         : &HtmlPageCondition::DispTime;
            connect(box, &QCheckBox::clicked, this, [this, box, field] { checkBox(box, cond().*field, false); });
        }
        ll->addWidget(fra);
    }
    ll->addStretch(1);
    grid->addWidget(chkStyleSeet, 1, 0);
    grid->addWidget(fraFullFrameLayout, 2, 0, 2, 1);

    fraPhotoSet = new QFrame(fraFullFrame);
    fraPhotoSet->setObjectName(QStringLiteral("fraPhotoSet"));
    auto* pl = new QGridLayout(fraPhotoSet);
    chkDispTriming = new QCheckBox(QStringLiteral("ﾄﾘﾐﾝｸﾞ"), fraPhotoSet);
    chkDispTriming->setObjectName(QStringLiteral("chkDispTriming"));
    QStringList overscan;
    for (int i = 0; i <= 10; ++i)
        overscan << QString::number(1 + 0.02 * i, 'f', 2);
    cmbOverScan = makeList(fraPhotoSet, QStringLiteral("cmbOverScan"), overscan);
    cmbJpgLevel = makeList(fraPhotoSet, QStringLiteral("cmbJpgLevel"), numbers(10, 100));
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
    grid->addWidget(fraPhotoSet, 2, 1);

    fraTextSet = new QFrame(fraFullFrame);
    fraTextSet->setObjectName(QStringLiteral("fraTextSet"));
    auto* tl = new QGridLayout(fraTextSet);
    auto fontRow = [&](int row, const QString& caption, const QString& name, QComboBox*& points, QComboBox*& colour,
                       QCheckBox*& bold) {
        tl->addWidget(new QLabel(caption, fraTextSet), row, 0);
        points = makeList(fraTextSet, QStringLiteral("cmb%1FontPoint").arg(name), pointItems());
        colour = makeList(fraTextSet, QStringLiteral("cmb%1Color").arg(name), colourItems());
        bold = new QCheckBox(QStringLiteral("太字"), fraTextSet);
        bold->setObjectName(QStringLiteral("chk%1Bold").arg(name));
        tl->addWidget(points, row, 1);
        tl->addWidget(colour, row, 2);
        tl->addWidget(bold, row, 3);
    };
    fontRow(0, QStringLiteral("ﾀｲﾄﾙ"), QStringLiteral("DispTitle"), cmbDispTitleFontPoint, cmbDispTitleColor,
            chkDispTitleBold);
    fontRow(1, QStringLiteral("ｺﾒﾝﾄ"), QStringLiteral("DispComment"), cmbDispCommentFontPoint, cmbDispCommentColor,
            chkDispCommentBold);
    fontRow(2, QStringLiteral("撮影日時"), QStringLiteral("DispDate"), cmbDispDateFontPoint, cmbDispDateColor,
            chkDispDateBold);
    chkDispNengo = new QCheckBox(QStringLiteral("年号表示"), fraTextSet);
    chkDispNengo->setObjectName(QStringLiteral("chkDispNengo"));
    chkDispWeek = new QCheckBox(QStringLiteral("曜日表示"), fraTextSet);
    chkDispWeek->setObjectName(QStringLiteral("chkDispWeek"));
    tl->addWidget(chkDispNengo, 3, 1);
    tl->addWidget(chkDispWeek, 3, 2);
    grid->addWidget(fraTextSet, 3, 1);
    grid->setRowStretch(3, 1);

    connect(chkFullFramePage, &QCheckBox::clicked, this,
            [this] { checkBox(chkFullFramePage, cond().FullFramePage, true); });
    connect(chkDispTextInner, &QCheckBox::clicked, this,
            [this] { checkBox(chkDispTextInner, cond().DispTextInner, true); });
    connect(chkStyleSeet, &QCheckBox::clicked, this, &frmHtmlPageMaker::chkStyleSeet_Click);
    connect(chkDispTriming, &QCheckBox::clicked, this, [this] { checkBox(chkDispTriming, cond().DispTriming, false); });
    connect(chkDispNengo, &QCheckBox::clicked, this, [this] { checkBox(chkDispNengo, cond().DispNengo, false); });
    connect(chkDispWeek, &QCheckBox::clicked, this, [this] { checkBox(chkDispWeek, cond().DispWeek, false); });
    connect(chkDispTitleBold, &QCheckBox::clicked, this,
            [this] { checkBox(chkDispTitleBold, cond().DispTitleBold, false); });
    connect(chkDispCommentBold, &QCheckBox::clicked, this,
            [this] { checkBox(chkDispCommentBold, cond().DispCommentBold, false); });
    connect(chkDispDateBold, &QCheckBox::clicked, this,
            [this] { checkBox(chkDispDateBold, cond().DispDateBold, false); });
    connect(cmbDispBorder, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbDispBorder, cond().DispBorder, i, false, false); });
    connect(cmbDispCellpadding, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbDispCellpadding, cond().DispCellpadding, i, false, false); });
    connect(cmbJpgLevel, &QComboBox::activated, this,
            [this](int i) { chooseCompared(cmbJpgLevel, cond().JpgLevel, i + 10, false, false); });
    connect(cmbOverScan, &QComboBox::activated, this, [this](int i) {
        const float value = float(1 + 0.02 * i);
        if (value == cond().OverScan)
            return;
        cond().OverScan = value;
        setEdited();
    });
    connect(cmbDispTitleFontPoint, &QComboBox::activated, this, [this](int i) {
        chooseCompared(cmbDispTitleFontPoint, cond().DispTitleFontPoint, kFontPoints[i], false, false);
    });
    connect(cmbDispCommentFontPoint, &QComboBox::activated, this, [this](int i) {
        chooseCompared(cmbDispCommentFontPoint, cond().DispCommentFontPoint, kFontPoints[i], false, false);
    });
    connect(cmbDispDateFontPoint, &QComboBox::activated, this, [this](int i) {
        chooseCompared(cmbDispDateFontPoint, cond().DispDateFontPoint, kFontPoints[i], false, false);
    });
    connect(cmbDispTitleColor, &QComboBox::activated, this, [this] {
        chooseColour(cmbDispTitleColor, cond().DispTitleColor, QStringLiteral("ディスプレーページのタイトルカラー"),
                     false);
    });
    connect(cmbDispCommentColor, &QComboBox::activated, this, [this] {
        chooseColour(cmbDispCommentColor, cond().DispCommentColor, QStringLiteral("ディスプレーページのコメントカラー"),
                     false);
    });
    connect(cmbDispDateColor, &QComboBox::activated, this, [this] {
        chooseColour(cmbDispDateColor, cond().DispDateColor, QStringLiteral("ディスプレーページの日時カラー"), false);
    });
}

void frmHtmlPageMaker::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_paths = HtmlMakerPaths::forDataFolder(m_host.DataFolder);
    // A data folder without write access leaves the work area empty; the window still opens.
    m_paths.prepare();
    const double tpp = 15;
    resize(twipsToPixels(9600), twipsToPixels(7560));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    double left = (avail.width() * tpp - 9600) * 0.5, top = (avail.height() * tpp - 7560) * 0.5;
    if (m_host.store) {
        left = m_host.store->GetSettingValue(QStringLiteral("HtmlMakerFormLeft"), left).toDouble();
        top = m_host.store->GetSettingValue(QStringLiteral("HtmlMakerFormTop"), top).toDouble();
    }
    move(twipsToPixels(left), twipsToPixels(top));
    if (m_host.HtmlPageNew && *m_host.HtmlPageNew) {
        *m_host.HtmlPageNew = false;
        ResetHtmlWorkArea(m_paths, m_session.HtmlCond, *m_session.entries);
    }
    ArrangeHtmlMakerControls();
    fillLists();
    LoadHtmlCondition(m_paths, m_session.HtmlCond);
    QApplication::restoreOverrideCursor();
    Timer2->start();
}

void frmHtmlPageMaker::fillLists()
{
    fraT[0]->show();
    fraT[1]->hide();
    fraD[0]->show();
    for (int d = 1; d < 4; ++d)
        fraD[size_t(d)]->hide();
}

void frmHtmlPageMaker::Timer2_Timer()
{
    Timer2->stop();
    if (m_started)
        return;
    m_started = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EditEntryNo = 0;
    LoadHtmlInfo(m_paths, *m_session.entries);
    HtmlPicturesToAdd add;
    add.SelPicN = m_host.SelPicN;
    add.SelPics = m_host.SelPics;
    add.source = m_host.source;
    const QString caption = Label5->text();
    if (add.SelPicN > 0 && entries().EntryN < kMaxHtmlEntries) {
        Label5->setText(QStringLiteral("HTMLページ写真追加"));
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        Label5->repaint();
    }
    PicturesAdded = AddChosenPictures(*m_session.entries, add, m_paths, m_host.DataFolder,
                                      [this](int percent) { ProgressBar1->setValue(percent); });
    ProgressBar1->hide();
    Label5->setText(caption);
    ShowHtmlPageSettings();
    FillPhotoTable();
    PageEdited = PicturesAdded;
    setCaption();
    QApplication::restoreOverrideCursor();
}

void frmHtmlPageMaker::setCaption()
{
    setWindowTitle(HtmlMakerCaption(entries().EntryN, cond().PageName));
}

void frmHtmlPageMaker::ArrangeHtmlMakerControls()
{
    const double tw = pixelsToTwips(width() > 0 ? width() : twipsToPixels(9600));
    const double th = pixelsToTwips(height() > 0 ? height() : twipsToPixels(7560));
    const int buttonsHeight = std::max(twipsToPixels(375), fraButton->sizeHint().height());
    const double b = pixelsToTwips(buttonsHeight);
    const double w = std::max(9510.0, tw);
    const double h = std::max(6735.0 - b, th - b - 300);
    fraButton->setGeometry(0, 0, twipsToPixels(w), buttonsHeight);
    msfTable->setGeometry(twipsToPixels(60), twipsToPixels(b + 60), twipsToPixels(w - 120), twipsToPixels(h - 120));
    const int panelW = std::max(twipsToPixels(9375), twipsToPixels(w - 120));
    const int panelH = std::max(twipsToPixels(6255), twipsToPixels(h - 120));
    for (QWidget* panel : {fraLayoutSet, fraFullFrame})
        panel->setGeometry(std::max(0, (twipsToPixels(w) - panelW) / 2), buttonsHeight, panelW, panelH);
    fraProgress->setGeometry(twipsToPixels(60), twipsToPixels(b + h - 60), twipsToPixels(w - 120), twipsToPixels(300));
}

void frmHtmlPageMaker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ArrangeHtmlMakerControls();
    if (m_started && !msfTable->isHidden())
        FillPhotoTable();
}

void frmHtmlPageMaker::ShowHtmlPageSettings()
{
    if (SettingsShowing)
        return;
    SettingsShowing = true;
    HtmlPageCondition& c = cond();
    setText(txtPageFolder, c.PageFolder);
    setText(txtPageName, c.PageName);
    setText(txtT2_3, c.RootLink);
    for (int k = 0; k < 2; ++k) {
        lblPrev[size_t(k)]->setEnabled(!c.PrevPageLink.isEmpty());
        lblNext[size_t(k)]->setEnabled(!c.NextPageLink.isEmpty());
    }
    lblT2_14->setEnabled(!c.RootLink.isEmpty());
    const QString dispSize = QString::number(c.DispWidth) + QLatin1Char(',') + QString::number(c.DispHeight);
    select(cmbDispSize, cmbDispSize->findText(dispSize));
    select(cmbFrame, c.FrameUse);
    select(cmbHSpace, c.HSpace / 10);
    select(cmbVSpace, c.VSpace / 10);
    select(cmbFHSpace, c.FHSpace / 10);
    select(cmbFVSpace, c.FVSpace / 10);
    lblPageSize->setText(HtmlAreaLabel(c));
    const QString back = QStringLiteral("QFrame#%1 { background-color: %2 }");
    for (int k = 0; k < 2; ++k) {
        QPalette pal = fraT[size_t(k)]->palette();
        pal.setColor(QPalette::Window, qcolor(c.BackColor));
        fraT[size_t(k)]->setPalette(pal);
    }
    for (QFrame* fra : fraD) {
        QPalette pal = fra->palette();
        pal.setColor(QPalette::Window, qcolor(c.BackColor));
        fra->setPalette(pal);
    }
    Q_UNUSED(back);
    const QString thumbSize = QString::number(c.ThumbWidth) + QLatin1Char(',') + QString::number(c.ThumbHeight);
    select(cmbThumbSize, cmbThumbSize->findText(thumbSize));
    select(cmbThumbBoder, c.ThumbBorder);
    select(cmbThumbCellpadding, c.ThumbCellpadding);
    c.ThumbRows = int16_t(HtmlThumbRows(entries().EntryN, c.ThumbsPerRow));
    for (int k = 0; k < 2; ++k) {
        lblPerRowTitle[size_t(k)]->setText(QStringLiteral("ﾀｲﾄﾙ") + QString::number(c.ThumbsPerRow));
        lblPerRowThumb[size_t(k)]->setText(QStringLiteral("ｻﾑﾈｰﾙ") + QString::number(c.ThumbsPerRow));
        lblRows[size_t(k)]->setText(QString::number(c.ThumbRows));
        setText(txtThumbPageNo[size_t(k)], c.ThumbPageNo);
    }
    select(cmbPageTitleFontPoint, FontPointToListIndex(c.PageTitleFontPoint));
    select(cmbPageCommentFontPoint, FontPointToListIndex(c.PageCommentFontPoint));
    select(cmbPageTitleColor, ColorListIndex(c.PageTitleColor));
    select(cmbPageCommentColor, ColorListIndex(c.PageCommentColor));
    setChecked(chkPageTitleBold, c.PageTitleBold);
    setChecked(chkPageCommentBold, c.PageCommentBold);
    select(cmbThumbTitleFontPoint, FontPointToListIndex(c.ThumbTitleFontPoint));
    select(cmbThumbTitleColor, ColorListIndex(c.ThumbTitleColor));
    setChecked(chkThumbTitleBold, c.ThumbTitleBold);
    for (int k = 0; k < 2; ++k) {
        setText(txtTitle[size_t(k)], c.PageTitle);
        txtTitle[size_t(k)]->setStyleSheet(QStringLiteral("color: %1; font-weight: %2")
                                               .arg(styleColour(c.PageTitleColor), c.PageTitleBold
                                                                                       ? QStringLiteral("bold")
                                                                                       : QStringLiteral("normal")));
        setText(txtComment[size_t(k)], c.PageComment);
        txtComment[size_t(k)]->setStyleSheet(QStringLiteral("color: %1; font-weight: %2")
                                                 .arg(styleColour(c.PageCommentColor), c.PageCommentBold
                                                                                           ? QStringLiteral("bold")
                                                                                           : QStringLiteral("normal")));
        setChecked(chkThumbTitle[size_t(k)], c.ThumbTitleDisp);
    }
    setChecked(chkFullFramePage, c.FullFramePage);
    setChecked(chkStyleSeet, c.StyleSheet);
    setChecked(chkDispTextInner, c.DispTextInner);
    const bool full = c.FullFramePage == 1;
    for (QWidget* w : {fraFullFrameLayout, fraPhotoSet, fraTextSet, static_cast<QWidget*>(chkStyleSeet)})
        w->setEnabled(full);
    chkDispTextInner->setEnabled(full && c.StyleSheet == 0);
    setChecked(chkDispTriming, c.DispTriming);
    select(cmbOverScan, OverScanListIndex(c.OverScan));
    select(cmbJpgLevel, c.JpgLevel - 10);
    select(cmbDispBorder, c.DispBorder);
    select(cmbDispCellpadding, c.DispCellpadding);
    for (auto& row : chkD) {
        setChecked(row[0], c.DispTitle);
        setChecked(row[1], c.DispComment);
        setChecked(row[2], c.DispDate);
        setChecked(row[3], c.DispTime);
    }
    select(cmbDispTitleFontPoint, FontPointToListIndex(c.DispTitleFontPoint));
    select(cmbDispCommentFontPoint, FontPointToListIndex(c.DispCommentFontPoint));
    select(cmbDispDateFontPoint, FontPointToListIndex(c.DispDateFontPoint));
    select(cmbDispTitleColor, ColorListIndex(c.DispTitleColor));
    select(cmbDispCommentColor, ColorListIndex(c.DispCommentColor));
    select(cmbDispDateColor, ColorListIndex(c.DispDateColor));
    setChecked(chkDispTitleBold, c.DispTitleBold);
    setChecked(chkDispCommentBold, c.DispCommentBold);
    setChecked(chkDispDateBold, c.DispDateBold);
    setChecked(chkDispNengo, c.DispNengo);
    setChecked(chkDispWeek, c.DispWeek);
    const bool frame = c.FrameUse == 1;
    fraT[0]->setVisible(frame);
    fraT[1]->setVisible(!frame);
    const int shown = frame ? (c.DispTextInner == 1 ? 2 : 0) : (c.DispTextInner == 1 ? 3 : 1);
    for (int d = 0; d < 4; ++d)
        fraD[size_t(d)]->setVisible(d == shown);
    setCaption();
    SettingsShowing = false;
}

void frmHtmlPageMaker::checkBox(QCheckBox* box, int16_t& field, bool redisplayAfter)
{
    if (SettingsShowing)
        return;
    field = boxValue(box);
    setEdited();
    if (redisplayAfter)
        redisplay();
}

void frmHtmlPageMaker::chkStyleSeet_Click()
{
    if (SettingsShowing)
        return;
    cond().StyleSheet = boxValue(chkStyleSeet);
    if (cond().StyleSheet == 1) {
        chkDispTextInner->setChecked(true);
        cond().DispTextInner = 1;
        setEdited();
        redisplay();
        chkDispTextInner->setEnabled(false);
    } else {
        chkDispTextInner->setEnabled(true);
    }
    setEdited();
}

void frmHtmlPageMaker::chooseCompared(QComboBox*, int16_t& field, int value, bool redisplayAfter, bool relayoutAfter)
{
    if (SettingsShowing || field == value)
        return;
    field = int16_t(value);
    setEdited();
    if (relayoutAfter)
        relayout();
    if (redisplayAfter)
        redisplay();
}

void frmHtmlPageMaker::chooseSize(QComboBox* list, int32_t& width, int32_t& height)
{
    const QString text = list->currentText();
    if (SettingsShowing || text.isEmpty())
        return;
    const int comma = text.indexOf(QLatin1Char(','));
    const int w = text.left(comma).toInt();
    const int h = comma < 0 ? 0 : text.mid(comma + 1).toInt();
    if (w == width && h == height)
        return;
    width = w;
    height = h;
    relayout();
    setEdited();
}

void frmHtmlPageMaker::chooseColour(QComboBox* list, int32_t& field, const QString& title, bool redisplayAfter)
{
    if (SettingsShowing)
        return;
    const int i = list->currentIndex();
    if (i >= 0 && i <= 8) {
        field = kColorValues[i];
    } else {
        const std::optional<int32_t> chosen = choices().chooseColour(field, title, this);
        if (!chosen)
            return;
        field = *chosen;
    }
    setEdited();
    if (redisplayAfter)
        redisplay();
}

void frmHtmlPageMaker::chooseBackColour()
{
    const std::optional<int32_t> chosen = choices().chooseColour(
        cond().BackColor, QStringLiteral("サムネールページ、ディスプレーページのバックカラー"), this);
    if (!chosen)
        return;
    if (*chosen != cond().BackColor) {
        cond().BackColor = *chosen;
        setEdited();
    }
    redisplay();
}

void frmHtmlPageMaker::UpdateThumbsPerRowShown(int requested)
{
    if (SettingsShowing)
        return;
    lblPageSize->setText(HtmlAreaLabel(cond()));
    const QString normal;
    if (!UpdateThumbsPerRow(cond(), entries().EntryN, requested)) {
        for (int k = 0; k < 2; ++k) {
            lblPerRowTitle[size_t(k)]->setText(QStringLiteral("ﾀｲﾄﾙ ?"));
            lblPerRowThumb[size_t(k)]->setText(QStringLiteral("ｻﾑﾈｰﾙ ?"));
            lblRows[size_t(k)]->setText(QStringLiteral("?"));
        }
        for (QComboBox* box : {cmbHSpace, cmbFHSpace, cmbThumbSize})
            box->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 200, 200) }"));
        msgBox(QStringLiteral("サムネールが横に1つも入りません。") + kCrLf + kCrLf +
                   QStringLiteral("フレーム使用の有無、サムネールの大きさ、") + kCrLf +
                   QStringLiteral("ブラウザーの使用範囲、フレームの使用範囲") + kCrLf +
                   QStringLiteral("を調節してください。"),
               MsgButtons::OK, QStringLiteral("サムネールページの水平配置"));
        return;
    }
    for (int k = 0; k < 2; ++k) {
        lblPerRowTitle[size_t(k)]->setText(QStringLiteral("ﾀｲﾄﾙ") + QString::number(cond().ThumbsPerRow));
        lblPerRowThumb[size_t(k)]->setText(QStringLiteral("ｻﾑﾈｰﾙ") + QString::number(cond().ThumbsPerRow));
        lblRows[size_t(k)]->setText(QString::number(cond().ThumbRows));
    }
    for (QComboBox* box : {cmbHSpace, cmbFHSpace, cmbThumbSize})
        box->setStyleSheet(normal);
}

void frmHtmlPageMaker::AskThumbsPerRow()
{
    const int bound = ThumbsPerRowBound(cond());
    const QString title = QStringLiteral("サムネール横並び数変更");
    const QString current = QString::number(cond().ThumbsPerRow);
    const QString answer =
        inputBox(QStringLiteral("サムネールの横に並んでいる数を入力してください。") + kCrLf + kCrLf +
                     QStringLiteral("現在の横並び数は ") + current + QStringLiteral(" です。") + kCrLf +
                     QStringLiteral("範囲は 1 ～ ") + QString::number(bound) + QStringLiteral("です。"),
                 title, current);
    int value = 0;
    switch (ReadThumbsPerRow(answer, cond().ThumbsPerRow, bound, value)) {
    case PerRowAnswer::NotNumeric:
        msgBox(QStringLiteral("数値を半角で入力してください。"), MsgButtons::OK, title);
        return;
    case PerRowAnswer::BelowOne:
        msgBox(QStringLiteral("横並びの数は 1 以上にしてください。"), MsgButtons::OK, title);
        return;
    case PerRowAnswer::AboveBound:
        msgBox(QStringLiteral("横並びの数は ") + QString::number(bound) + QStringLiteral(" 以下にしてください。"),
               MsgButtons::OK, title);
        return;
    case PerRowAnswer::Accepted:
        cond().ThumbsPerRow = int16_t(value);
        UpdateThumbsPerRowShown(value);
        setEdited();
        return;
    default:
        return;
    }
}

// --- Commands ---

void frmHtmlPageMaker::Command1_Click(int index)
{
    hideEditor(false);
    if (index >= 0 && index <= 2) {
        for (int i = 0; i <= 2; ++i) {
            Command1[size_t(i)]->setStyleSheet(
                i == index ? QStringLiteral("background-color: %1").arg(styleColour(kViewColour)) : QString());
        }
    }
    switch (index) {
    case 0:
        FillPhotoTable();
        msfTable->show();
        fraLayoutSet->hide();
        fraFullFrame->hide();
        Label5->setText(QStringLiteral("写真一覧"));
        break;
    case 1:
        msfTable->hide();
        fraLayoutSet->show();
        fraFullFrame->hide();
        Label5->setText(QStringLiteral("サムネールページ"));
        break;
    case 2:
        msfTable->hide();
        fraLayoutSet->hide();
        fraFullFrame->show();
        Label5->setText(QStringLiteral("フルフレームページ"));
        break;
    case 3:
        makeAndShow();
        break;
    case 4:
        newPage();
        break;
    case 5:
        reeditCommand();
        break;
    case 6:
        closeCommand();
        break;
    case 7:
        showHelp();
        break;
    default:
        break;
    }
}

void frmHtmlPageMaker::makeAndShow()
{
    if (PageEdited) {
        const QString caption = Label5->text();
        const bool made = CreateHtmlPage();
        Label5->setText(caption);
        if (!made)
            return;
    }
    const HtmlPageCondition& c = cond();
    BrowserRequest request;
    request.BrowserToolsShown = true;
    request.BrowserWidth = c.FrameUse == 1 ? c.DispWidth - c.FHSpace : c.DispWidth;
    request.BrowserHeight = c.FrameUse == 1 ? c.DispHeight - c.FVSpace : c.DispHeight;
    request.BrowserURL = HtmlPagePathsFor(c).ThumbnailPagePath;
    if (c.PageFolder.isEmpty() || c.PageName.isEmpty() || !QFileInfo(request.BrowserURL).isFile())
        return;
    if (!frmBrowser::canStart())
        return;
    frmBrowser browser(request, this);
    runModal(browser);
}

bool frmHtmlPageMaker::CheckHtmlPageSettings()
{
    HtmlPageCondition& c = cond();
    c.PageFolder = txtPageFolder->text();
    c.PageName = txtPageName->text();
    QString title = QStringLiteral("サムネールページのルートフォルダー設定");
    if (c.PageFolder.isEmpty()) {
        msgBox(QStringLiteral("サムネールページを保存する") + kCrLf +
                   QStringLiteral("ルートフォルダーを設定してください。"),
               MsgButtons::OK, title);
        return false;
    }
    if (!QFileInfo(c.PageFolder).isDir()) {
        const int slash = int(c.PageFolder.lastIndexOf(QLatin1Char('/')));
        const QString parent = slash <= 0 ? QStringLiteral("/") : c.PageFolder.left(slash);
        if (slash < 0 || !QFileInfo(parent).isDir()) {
            msgBox(QStringLiteral("設定されているサムネールページを") + kCrLf +
                       QStringLiteral("保存するルートフォルダーが見つかりません。"),
                   MsgButtons::OK, title);
            return false;
        }
        if (!QDir().mkdir(c.PageFolder)) {
            msgBox(QStringLiteral("設定されているサムネールページを") + kCrLf +
                       QStringLiteral("保存するルートフォルダー名が") + kCrLf +
                       QStringLiteral("フォルダー名として不適当です。"),
                   MsgButtons::OK, title);
            return false;
        }
        m_madeRootFolder = c.PageFolder;
    }
    title = QStringLiteral("サムネールページファイル名設定");
    auto failed = [this]() {
        // A root folder made by these checks goes again when they fail (only when empty).
        if (!m_madeRootFolder.isEmpty())
            QDir().rmdir(m_madeRootFolder);
        m_madeRootFolder.clear();
        return false;
    };
    if (c.PageName.isEmpty()) {
        msgBox(QStringLiteral("サムネールページを保存する") + kCrLf + QStringLiteral("ファイル名を設定してください。"),
               MsgButtons::OK, title);
        return failed();
    }
    if (!IsHtmlEntryName(c.PageName + QStringLiteral(".htm")) ||
        !CanWriteTextFileName(c.PageFolder, c.PageName + QStringLiteral(".txt"))) {
        const bool exists = QFileInfo(childPath(c.PageFolder, c.PageName + QStringLiteral(".txt"))).exists();
        if (!exists || !IsHtmlEntryName(c.PageName + QStringLiteral(".htm"))) {
            msgBox(QStringLiteral("設定されているサムネールページを") + kCrLf +
                       QStringLiteral("保存するファイル名がファイル名として") + kCrLf + QStringLiteral("不適当です。"),
                   MsgButtons::OK, title);
            return failed();
        }
    }
    if (c.FrameUse == 0) {
        if (c.RootLink.isEmpty()) {
            msgBox(QStringLiteral("ルートページへのリンクを入力してください。"), MsgButtons::OK, title);
            return failed();
        }
        if (!c.RootLink.startsWith(QStringLiteral("http"), Qt::CaseInsensitive) && !QFileInfo(c.RootLink).isFile() &&
            msgBox(QStringLiteral("ルートページへのリンクファイルが") + kCrLf +
                       QStringLiteral("存在しませんが、よろしいですか？"),
                   MsgButtons::OKCancel, title, MsgIcon::None, 2) != MsgResult::OK)
            return failed();
    }
    const bool frame = c.FrameUse == 1;
    const int room = c.DispWidth - c.HSpace - (frame ? c.FHSpace : 0);
    if (c.ThumbWidth > room) {
        msgBox(QStringLiteral("サムネールが横に1つも入らない数値関係になっています。") + kCrLf +
                   QStringLiteral("サムネールのサイズを") + kCrLf +
                   (frame ? QStringLiteral("　ディスプレーのサイズ - ブラウザの使用するスペース(横) - "
                                           "フレームの使用する範囲(横)")
                          : QStringLiteral("　ディスプレーのサイズ - ブラウザの使用する水平スペース")) +
                   kCrLf + QStringLiteral("以内にしてください。"),
               MsgButtons::OK, title);
        return failed();
    }
    m_madeRootFolder.clear();
    UpdateThumbsPerRowShown(cond().ThumbsPerRow);
    return true;
}

bool frmHtmlPageMaker::CreateHtmlPage()
{
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    auto finish = [this](bool result) {
        ProgressBar1->hide();
        Label5->setText(QString());
        Label5->repaint();
        return result;
    };
    if (!CheckHtmlPageSettings())
        return finish(false);
    const QString title = QStringLiteral("HTMLページ作成");
    const HtmlPagePaths page = HtmlPagePathsFor(cond());
    if (PageInsideMakerFolder(page, m_paths)) {
        msgBox(QStringLiteral("HTMLページメーカーの作業フォルダーの中にはHTMLページを作成できません。") + kCrLf +
                   QStringLiteral("別のフォルダーを設定してください。"),
               MsgButtons::OK, title);
        return finish(false);
    }
    SaveHtmlCondition(m_paths, cond());
    SaveHtmlInfo(m_paths, entries());
    if (PageReplacesExisting(page) &&
        msgBox(QStringLiteral("HTMLページのルートフォルダ：") + cond().PageFolder + kCrLf +
                   QStringLiteral("HTMLページファイル名：") + orvi::GetFileBaseName(cond().PageName) +
                   QStringLiteral(".htm") + kCrLf + QStringLiteral("このHTMLページは既に存在します。") + kCrLf + kCrLf +
                   QStringLiteral("すべて削除して作り直します。") + kCrLf + kCrLf + QStringLiteral("よろしいですか？"),
               MsgButtons::OKCancel, title, MsgIcon::None, 2) != MsgResult::OK)
        return finish(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = WriteHtmlPage(cond(), entries(), m_paths, m_host.ProgramFolder, m_dispSizes,
                                    [this](int percent, const QString& caption) {
                                        ProgressBar1->setValue(percent);
                                        if (!caption.isEmpty()) {
                                            Label5->setText(caption);
                                            Label5->repaint();
                                        }
                                    });
    QApplication::restoreOverrideCursor();
    if (!made) {
        msgBox(QStringLiteral("HTMLページ作成でエラーを起こしました。"), MsgButtons::OK, title);
        return finish(false);
    }
    PageEdited = false;
    return finish(true);
}

void frmHtmlPageMaker::cmdPageFolder_Click()
{
    QString folder;
    const QString caption = QStringLiteral("サムネールページルートフォルダー(作成または選択してください)");
    if (chooseFolder) {
        folder = chooseFolder(caption, cond().PageFolder);
    } else if (m_host.store) {
        frmDirSelectBox box(*m_host.store, PictureTypes{}, this);
        box.setInitDir(cond().PageFolder);
        box.setMakeFolder(true);
        box.setWindowTitle(caption);
        runModal(box);
        folder = box.Folder();
    }
    if (!folder.isEmpty())
        txtPageFolder->setText(folder);
    cond().PageFolder = txtPageFolder->text();
    setEdited();
}

frmHtmlPageMaker::FileChoice frmHtmlPageMaker::pickHtmlFile(const QString& caption, const QString& initDir,
                                                            const QString& file)
{
    if (chooseHtmlFile)
        return chooseHtmlFile(caption, initDir, file);
    FileChoice choice;
    if (!m_host.store)
        return choice;
    frmFileSelectBox box(*m_host.store, QString(), this);
    box.setFilter(QStringLiteral("HTMLファイル(*.htm;*.html)|*.htm;*.html|すべてのファイル(*.*)|*.*"));
    box.setFilterIndex(1);
    box.setFileCount(1);
    box.setInitDir(initDir);
    box.setFile(0, file);
    box.setWindowTitle(caption);
    runModal(box);
    choice.folder = box.Folder();
    choice.file = box.File(0);
    return choice;
}

void frmHtmlPageMaker::cmdPageName_Click()
{
    const QString init = cond().PageFolder.isEmpty() ? QString() : GetFolderOfPath(cond().PageFolder);
    const FileChoice chosen =
        pickHtmlFile(QStringLiteral("サムネールページのファイル名"), init, QFileInfo(cond().PageName).fileName());
    if (!chosen.file.isEmpty())
        txtPageName->setText(chosen.file);
    setEdited();
}

void frmHtmlPageMaker::chooseLink(bool next)
{
    QString& link = next ? cond().NextPageLink : cond().PrevPageLink;
    const bool present = !link.isEmpty() && QFileInfo(link).isFile();
    const FileChoice chosen = pickHtmlFile(
        next ? QStringLiteral("次のサムネールページへジャンプ先") : QStringLiteral("前のサムネールページへジャンプ先"),
        present ? GetFolderOfPath(link) : cond().PageFolder, present ? QFileInfo(link).fileName() : QString());
    link = !chosen.folder.isEmpty() && !chosen.file.isEmpty() ? childPath(chosen.folder, chosen.file) : QString();
    setEdited();
    redisplay();
}

void frmHtmlPageMaker::cmdT2_3_Click()
{
    HtmlPageCondition& c = cond();
    QString init = c.PageFolder, file;
    if (c.RootLink.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        c.RootLink.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        // No keeps the address: the question asks whether to replace it by a file.
        if (msgBox(QStringLiteral("URLが書かれていますが、ファイル名に変更しますか？"), MsgButtons::YesNo,
                   QStringLiteral("ルートページへのリンク"), MsgIcon::None, 2) != MsgResult::Yes)
            return;
    } else if (!c.RootLink.isEmpty()) {
        init = GetFolderOfPath(c.RootLink);
        file = QFileInfo(c.RootLink).fileName();
    }
    const FileChoice chosen =
        pickHtmlFile(QStringLiteral("ルートページへのリンク(URLの場合には直接書き込んでください)"), init, file);
    c.RootLink = !chosen.folder.isEmpty() && !chosen.file.isEmpty() ? childPath(chosen.folder, chosen.file) : QString();
    txtT2_3->setText(c.RootLink);
    setEdited();
    redisplay();
}

void frmHtmlPageMaker::reeditCommand()
{
    const QString title = QStringLiteral("既存ページの再編集");
    if (PageEdited && msgBox(QStringLiteral("現在編集中のHTMLページがまだ保存されていません。") + kCrLf + kCrLf +
                                 QStringLiteral("保存するには「いいえ」をクリックして一旦再編集を中止し、") + kCrLf +
                                 QStringLiteral("先に「HTMLページ(作成)」を行ってください。") + kCrLf +
                                 QStringLiteral("このまま進めた場合には現在編集中の内容は破棄されます。") + kCrLf +
                                 kCrLf + QStringLiteral("現在編集中の内容を破棄してよろしていですか？"),
                             MsgButtons::YesNo, title, MsgIcon::None, 2) != MsgResult::Yes)
        return;
    QString path;
    if (chooseReeditFile) {
        path = chooseReeditFile();
    } else if (m_host.store) {
        frmFileSelectBox box(*m_host.store, QString(), this);
        box.setFilter(QStringLiteral("HTMLファイル(*.htm;*.html)|*.htm;*.html|すべてのファイル(*.*)|*.*"));
        box.setFilterIndex(1);
        box.setFileCount(1);
        box.setInitDir(cond().PageFolder);
        box.setFile(0, QString());
        box.setWindowTitle(QStringLiteral("再編集するサムネールページのHTMLファイル選択してください"));
        runModal(box);
        if (!box.Folder().isEmpty() && !box.File(0).isEmpty())
            path = childPath(box.Folder(), box.File(0));
    }
    if (path.isEmpty())
        return;
    if (orvi::GetFileBaseName(path).compare(cond().PageName, Qt::CaseInsensitive) == 0 &&
        msgBox(QStringLiteral("現在編集中のページと同名ですが、よろしいですか？") + kCrLf + kCrLf +
                   QStringLiteral("もしも、内容が異なるようであれば、別のページとして") + kCrLf +
                   QStringLiteral("編集できますので支障はありません。"),
               MsgButtons::YesNo, title, MsgIcon::None, 2) != MsgResult::Yes)
        return;
    ReeditHtmlPageShown(path);
}

bool frmHtmlPageMaker::ReeditHtmlPageShown(const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString caption = Label5->text();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const ReeditResult result =
        ReeditHtmlPage(path, m_paths, m_session.HtmlCond, *m_session.entries, [this](int percent, const QString& text) {
            ProgressBar1->setValue(percent);
            if (!text.isEmpty()) {
                Label5->setText(text);
                Label5->repaint();
            }
        });
    ProgressBar1->hide();
    Label5->setText(caption);
    QApplication::restoreOverrideCursor();
    if (result != ReeditResult::Done)
        return false;
    ShowHtmlPageSettings();
    FillPhotoTable();
    PageEdited = false;
    setCaption();
    return true;
}

void frmHtmlPageMaker::newPage()
{
    const QString text = PageEdited ? QStringLiteral("現在編集中のHTMLページがまだ保存されていません。") + kCrLf +
                                          kCrLf + QStringLiteral("保存するには「いいえ」をクリックして一旦中止し、") +
                                          kCrLf + QStringLiteral("先に「HTMLページ(作成)」を行ってください。") + kCrLf +
                                          QStringLiteral("このまま進めた場合には現在編集中の内容は破棄されます。") +
                                          kCrLf + kCrLf + QStringLiteral("現在編集中の内容を破棄してよろしていですか？")
                                    : QStringLiteral("現在編集中の内容は破棄されます。") + kCrLf + kCrLf +
                                          QStringLiteral("現在編集中の内容を破棄してよろしていですか？");
    if (msgBox(text, MsgButtons::YesNo, QStringLiteral("新規作成"), MsgIcon::None, 2) != MsgResult::Yes)
        return;
    ResetHtmlWorkArea(m_paths, m_session.HtmlCond, *m_session.entries);
    ShowHtmlPageSettings();
    FillPhotoTable();
    PageEdited = false;
    setCaption();
}

void frmHtmlPageMaker::closeCommand()
{
    if (PageEdited &&
        msgBox(QStringLiteral("現在編集中のHTMLページがまだ作成されていません。") + kCrLf + kCrLf +
                   QStringLiteral("このまま閉じてもよろしていですか？") + kCrLf + kCrLf +
                   QStringLiteral("(このまま閉じても編集情報は保存されていますので") + kCrLf +
                   QStringLiteral("再び開いて作成することが出来ます。)"),
               MsgButtons::YesNo, QStringLiteral("HTMLページ作成の終了"), MsgIcon::None, 2) != MsgResult::Yes)
        return;
    accept();
}

void frmHtmlPageMaker::showHelp()
{
    BrowserRequest request;
    request.BrowserToolsShown = false;
    request.BrowserURL = childPath(m_host.ProgramFolder, QStringLiteral("AlbumPageMakerHelp.htm"));
    request.BrowserWidth = 0;
    if (!frmBrowser::canStart())
        return;
    frmBrowser browser(request, this);
    runModal(browser);
}

void frmHtmlPageMaker::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Timer1->stop();
    Timer2->stop();
    if (PageEdited) {
        SaveHtmlInfo(m_paths, entries());
        SaveHtmlCondition(m_paths, cond());
    }
    if (m_host.store && !isMaximized() && !isMinimized()) {
        m_host.store->SetSettingValue(QStringLiteral("HtmlMakerFormLeft"), float(pixelsToTwips(x())));
        m_host.store->SetSettingValue(QStringLiteral("HtmlMakerFormTop"), float(pixelsToTwips(y())));
    }
}

void frmHtmlPageMaker::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmHtmlPageMaker::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

// --- The photo table ---

void frmHtmlPageMaker::FillPhotoTable()
{
    DragEntryNo = -1;
    const HtmlEntryList& list = entries();
    const int n = list.EntryN;
    const bool wasVisible = !msfTable->isHidden();
    msfTable->setRedraw(false);
    const int row = msfTable->row(), col = msfTable->col(), rowSel = msfTable->rowSel(), colSel = msfTable->colSel();
    msfTable->setCols(kCols);
    msfTable->setRows(n + 1);
    msfTable->setFixedRows(1);
    msfTable->setFixedCols(1);
    msfTable->setWordWrap(true);
    msfTable->clear();
    const double tableWidth = pixelsToTwips(msfTable->width());
    const double widths[kCols] = {
        360, 1200, 1440, 1440, 1000, std::round((tableWidth - 5805) * 2 / 5), std::round((tableWidth - 5805) * 3 / 5)};
    const QStringList headers{QStringLiteral("No"),           QStringLiteral("サムネール"),
                              QStringLiteral("元ファイル名"), QStringLiteral("作成するファイル名"),
                              QStringLiteral("撮影日時"),     QStringLiteral("タイトル"),
                              QStringLiteral("コメント")};
    msfTable->setRowHeight(0, 450);
    for (int c = 0; c < kCols; ++c) {
        msfTable->setColWidth(c, std::max(0.0, widths[c]));
        msfTable->setTextMatrix(0, c, headers[c]);
        msfTable->setColAlignment(c, c <= 4 ? GridAlign::CenterCenter : GridAlign::LeftTop);
    }
    for (int c : {5, 6}) {
        msfTable->setRow(0);
        msfTable->setCol(c);
        msfTable->setCellAlignment(GridAlign::CenterCenter);
    }
    for (int e = n - 1; e >= 0; --e) {
        const int r = e + 1;
        const orvi::PictureInfo& pic = list.EntryPics[size_t(e)];
        msfTable->setRowHeight(r, 900);
        msfTable->setTextMatrix(r, 0, QString::number(r));
        if (pic.FileName.isEmpty()) {
            msfTable->setTextMatrix(r, 1,
                                    QStringLiteral("テキストエリア") + kCrLf + QStringLiteral("(右ｸﾘｯｸすると") + kCrLf +
                                        QStringLiteral("編集できます)"));
        } else if (IsHtmlEntryName(pic.FileName)) {
            msfTable->setRow(r);
            msfTable->setCol(1);
            msfTable->setCellPicture(
                LoadMakerThumbnail(orvi::GetThumbnailBasePath(m_paths.WorkAlbumFolder, pic.FileName)));
            msfTable->setCellPictureAlignment(GridAlign::CenterCenter);
        }
        msfTable->setTextMatrix(r, 2, list.EntrySourceFiles[size_t(e)]);
        msfTable->setTextMatrix(r, 3, list.EntryCreateNames[size_t(e)]);
        msfTable->setTextMatrix(r, 4, TakeDateCellText(pic.TakeDate));
        msfTable->setTextMatrix(r, 5, pic.Title);
        msfTable->setTextMatrix(r, 6, pic.FileName.isEmpty() ? list.EntryTextAreas[size_t(e)].Text : pic.Comment);
    }
    if (row <= n && rowSel <= n) {
        msfTable->setRow(row);
        msfTable->setCol(col);
        msfTable->setRowSel(rowSel);
        msfTable->setColSel(colSel);
    } else if (n > 0) {
        msfTable->setRow(1);
        msfTable->setCol(1);
    }
    msfTable->setRedraw(true);
    if (wasVisible)
        msfTable->show();
}

int frmHtmlPageMaker::PhotoTableCellAt(int firstCol, int lastCol, double x, double y) const
{
    if (entries().EntryN <= 0)
        return -1;
    if (GridHeaderAt(*msfTable, firstCol, lastCol, x, y))
        return 0;
    const int i = GridEntryAt(*msfTable, entries().EntryN, firstCol, lastCol, x, y);
    return i < 0 ? -1 : i + 1;
}

void frmHtmlPageMaker::msfTable_Click()
{
    hideEditor(true);
    // The grid reports a click after every release; only a plain left click selects a command.
    if (!m_plainPress)
        return;
    m_plainPress = false;
    const PhotoTableAction action = PhotoTableClickAction(msfTable->row(), msfTable->col(), msfTable->rowSel(),
                                                          msfTable->colSel(), entries().EntryN);
    switch (action.kind) {
    case PhotoTableAction::DeleteOne:
    case PhotoTableAction::DeleteRange:
    case PhotoTableAction::DeleteAll:
        deleteEntries(action);
        break;
    case PhotoTableAction::Number:
        numberNames();
        break;
    case PhotoTableAction::Insert:
        insertTextArea(action.first);
        break;
    case PhotoTableAction::Edit:
        openCellEditor(action.first - 1, action.col);
        break;
    default:
        break;
    }
}

void frmHtmlPageMaker::deleteEntries(const PhotoTableAction& a)
{
    QString title = QStringLiteral("写真削除");
    QString text;
    if (a.kind == PhotoTableAction::DeleteOne) {
        text = QString::number(a.first) + QStringLiteral(" 番の写真を削除します。") + kCrLf + kCrLf +
               QStringLiteral("よろしいですか？");
    } else if (a.kind == PhotoTableAction::DeleteAll) {
        title = QStringLiteral("***HTMLページのすべての情報削除***");
        text = QStringLiteral("すべての写真を削除します。") + kCrLf + kCrLf +
               QStringLiteral("新規にHTML作成を始めるときにこの操作を") + kCrLf + QStringLiteral("使用してください。") +
               kCrLf + kCrLf + QStringLiteral("実行してよろしいですか？");
    } else {
        text = QString::number(a.first) + QStringLiteral(" 番から ") + QString::number(a.last) +
               QStringLiteral(" 番までの写真を削除します。") + kCrLf + kCrLf + QStringLiteral("よろしいですか？");
    }
    if (msgBox(text, MsgButtons::OKCancel, title, MsgIcon::None, 2) != MsgResult::OK) {
        FillPhotoTable();
        return;
    }
    if (a.kind == PhotoTableAction::DeleteAll)
        ClearPhotoEntries(*m_session.entries, m_paths.WorkAlbumFolder);
    else
        DeletePhotoEntries(*m_session.entries, a.first - 1, a.last - 1, m_paths.WorkAlbumFolder);
    setCaption();
    setEdited();
    FillPhotoTable();
}

void frmHtmlPageMaker::numberNames()
{
    const QString title = QStringLiteral("ファイル名一斉変更");
    const QString answer =
        inputBox(QStringLiteral("ファイル名を\"名前 + 順番の数値\"(例:abc001.jpg)の形式で一斉に変更します。") + kCrLf +
                     QStringLiteral("数値は順番に１番からの数値になります。") + kCrLf + kCrLf +
                     QStringLiteral("名前部分を入力してください。"),
                 title, orvi::GetFileBaseName(entries().EntryCreateNames[0]));
    if (answer.isEmpty())
        return;
    if (!CheckNumberingName(answer, m_host.DataFolder)) {
        msgBox(QStringLiteral("ファイル名として不適当な名前です。") + kCrLf +
                   QStringLiteral("別の名前にしてください。"),
               MsgButtons::OK, title);
        return;
    }
    NumberCreateNames(*m_session.entries, answer);
    FillPhotoTable();
    setEdited();
}

void frmHtmlPageMaker::insertTextArea(int row)
{
    if (msgBox(QString::number(row) + QStringLiteral(" 番の写真の位置に、テキストエリアを挿入します。") + kCrLf +
                   QStringLiteral("よろしいですか？"),
               MsgButtons::OKCancel, QStringLiteral("テキストエリア挿入"), MsgIcon::None, 2) != MsgResult::OK)
        return;
    InsertHtmlTextArea(*m_session.entries, row - 1, dateValueFromDateTime(QDateTime::currentDateTime()));
    setCaption();
    setEdited();
    Timer1->start();
}

void frmHtmlPageMaker::Timer1_Timer()
{
    Timer1->stop();
    FillPhotoTable();
}

void frmHtmlPageMaker::msfTable_MouseDown(int button, int shift, double x, double y)
{
    hideEditor(true);
    m_plainPress = button == 1 && shift == 0;
    if (button == 1 && shift == 1) {
        const int n = PhotoTableCellAt(1, 1, x, y);
        if (n >= 1) {
            DragEntryNo = n - 1;
            QApplication::setOverrideCursor(Qt::DragMoveCursor);
            const int row = msfTable->row(), col = msfTable->col();
            msfTable->setRow(n);
            msfTable->setCol(1);
            msfTable->setCellBackColor(rgb(200, 200, 255));
            msfTable->setRow(row);
            msfTable->setCol(col);
        }
        return;
    }
    if (button != 2)
        return;
    DragEntryNo = -1;
    const int n = PhotoTableCellAt(1, 1, x, y);
    if (n >= 1) {
        if (entries().isTextArea(n - 1)) {
            const int TextAreaEditNo = n - 1;
            frmTextAreaEdit editor(m_session.entries->EntryTextAreas[size_t(TextAreaEditNo)], TextAreaEditNo,
                                   cond().ThumbWidth, cond().ThumbHeight,
                                   childPath(m_host.DataFolder, QStringLiteral("TmpHtmlFile.htm")), this);
            runModal(editor);
            setEdited();
            FillPhotoTable();
        }
        return;
    }
    if (PhotoTableCellAt(3, 3, x, y) == 0) {
        if (msgBox(QStringLiteral("すべてのファイル名を元のファイル名に戻しますか？"), MsgButtons::YesNo,
                   QStringLiteral("ファイル名一斉変更"), MsgIcon::None, 2) == MsgResult::Yes)
            RestoreCreateNames(*m_session.entries);
        setEdited();
        FillPhotoTable();
    }
}

void frmHtmlPageMaker::msfTable_MouseMove(int, int, double x, double y)
{
    QString tip;
    const HtmlEntryList& list = entries();
    const QString dragTip = QStringLiteral("シフトキーを押しながら、ドラッグ＆ドロップすれば順番を変更できます");
    int n = -1;
    if (PhotoTableCellAt(0, 0, x, y) == 0) {
        tip = QStringLiteral("クリックするとすべての写真を削除できます");
    } else if (PhotoTableCellAt(0, 0, x, y) >= 1) {
        tip = QStringLiteral("クリックするとその番号の写真を削除できます");
    } else if ((n = PhotoTableCellAt(1, 1, x, y)) >= 1) {
        tip = list.isTextArea(n - 1) ? dragTip + QStringLiteral("。　右クリックするとテキストエリアの編集ができます。")
                                     : dragTip;
    } else if (PhotoTableCellAt(2, 2, x, y) >= 1) {
        tip = QStringLiteral("クリックするとここにテキストエリアを挿入できます");
    } else if (PhotoTableCellAt(3, 3, x, y) == 0) {
        tip = QStringLiteral("左クリックすると順番のファイル名に、右クリックすると元ファイル名に一斉変更できます");
    } else {
        static const char* const tips[4] = {
            "クリックするとファイル名を変更できます", "クリックすると撮影日時を変更できます",
            "クリックするとタイトルを編集できます", "クリックするとコメントを編集できます"};
        for (int c = 3; c <= 6; ++c) {
            n = PhotoTableCellAt(c, c, x, y);
            if (n >= 1) {
                if (!list.isTextArea(n - 1))
                    tip = QString::fromUtf8(tips[c - 3]);
                else if (c == 6)
                    tip = QStringLiteral("クリックするとテキストエリアのテキストを編集できます");
                break;
            }
        }
    }
    msfTable->setToolTipText(tip);
}

void frmHtmlPageMaker::msfTable_MouseUp(int, int, double x, double y)
{
    if (DragEntryNo < 0)
        return;
    const int from = DragEntryNo;
    DragEntryNo = -1;
    QApplication::restoreOverrideCursor();
    const int row = msfTable->row(), col = msfTable->col();
    if (from + 1 < msfTable->rows()) {
        msfTable->setRow(from + 1);
        msfTable->setCol(1);
        msfTable->setCellBackColor(int32_t(0x80000005));
        msfTable->setRow(row);
        msfTable->setCol(col);
    }
    const int t = PhotoTableCellAt(1, 1, x, y);
    if (t >= 1 && t - 1 != from) {
        MovePhotoEntry(*m_session.entries, from, t - 1);
        setEdited();
        Timer1->start();
    }
}

void frmHtmlPageMaker::openCellEditor(int entry, int col)
{
    EditCol = col;
    EditEntryNo = entry;
    const HtmlEntryList& list = entries();
    const bool textArea = list.isTextArea(entry);
    if (col >= 3 && col <= 5 && textArea)
        return;
    const orvi::PictureInfo& pic = list.EntryPics[size_t(entry)];
    QString text;
    switch (col) {
    case 3:
        text = list.EntryCreateNames[size_t(entry)];
        break;
    case 4:
        text = dateValueText(pic.TakeDate);
        break;
    case 5:
        text = pic.Title;
        break;
    default:
        text = textArea ? list.EntryTextAreas[size_t(entry)].Text : pic.Comment;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        break;
    }
    Text3->setGeometry(msfTable->x() + twipsToPixels(msfTable->cellLeft()),
                       msfTable->y() + twipsToPixels(msfTable->cellTop()), twipsToPixels(msfTable->cellWidth()),
                       twipsToPixels(msfTable->cellHeight()));
    Text3->setToolTip(
        col == 6 && textArea
            ? QStringLiteral("文字の最後でリターンキーをすばやく２回押すか、またはダブルクリックで確定できます")
            : QStringLiteral("キーリターン、またはダブルクリックで確定できます"));
    Text3->setPlainText(text);
    Text3->moveCursor(QTextCursor::Start);
    Text3->show();
    Text3->raise();
    Text3->setFocus();
}

bool frmHtmlPageMaker::Text3_Enter(bool fromFocusOut)
{
    if (Text3->isHidden())
        return false;
    const bool textArea = EditEntryNo >= 0 && EditEntryNo < entries().EntryN && entries().isTextArea(EditEntryNo);
    const qint64 now = m_enterClock.elapsed();
    const bool quick = now - LastEnterTime <= 400;
    if (!quick)
        LastEnterTime = now;
    if (textArea) {
        const QTextCursor cursor = Text3->textCursor();
        const bool atEnd = cursor.atEnd();
        if (!quick || !atEnd) {
            if (fromFocusOut)
                Text3->hide();
            return false;
        }
        QString text = Text3->toPlainText();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        Text3->hide();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        applyEditValue(text);
        return true;
    }
    QString text = Text3->toPlainText();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    Text3->hide();
    applyEditValue(text);
    return true;
}

void frmHtmlPageMaker::Text3_DoubleClick()
{
    if (Text3->isHidden())
        return;
    QString text = Text3->toPlainText();
    Text3->hide();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    applyEditValue(text);
}

void frmHtmlPageMaker::hideEditor(bool byPress)
{
    if (Text3->isHidden())
        return;
    // A press takes the focus first: a picture's edit is committed as on leaving the box.
    if (byPress)
        Text3_Enter(true);
    Text3->hide();
}

void frmHtmlPageMaker::applyEditValue(const QString& value)
{
    HtmlEntryList& list = *m_session.entries;
    const int e = EditEntryNo;
    if (e < 0 || e >= list.EntryN)
        return;
    orvi::PictureInfo& pic = list.EntryPics[size_t(e)];
    bool changed = false;
    switch (EditCol) {
    case 3: {
        QString& name = list.EntryCreateNames[size_t(e)];
        if (value.compare(name, Qt::CaseInsensitive) == 0)
            break;
        if (CheckCreateName(list, e, value, m_host.DataFolder) != CreateNameCheck::Accepted) {
            msgBox(QStringLiteral("ファイル名として不適当な名前です。") + kCrLf +
                       QStringLiteral("別の名前にしてください。"),
                   MsgButtons::OK, QStringLiteral("ファイル名変更"));
            break;
        }
        name = value;
        changed = true;
        break;
    }
    case 4: {
        const std::optional<double> date = parseDateValueText(value);
        if (date && *date != pic.TakeDate) {
            pic.TakeDate = *date;
            changed = true;
        }
        break;
    }
    case 5:
        if (value.compare(pic.Title, Qt::CaseInsensitive) != 0) {
            pic.Title = value;
            changed = true;
        }
        break;
    case 6: {
        QString& field = list.isTextArea(e) ? list.EntryTextAreas[size_t(e)].Text : pic.Comment;
        if (value.compare(field, Qt::CaseInsensitive) != 0) {
            field = value;
            changed = true;
        }
        break;
    }
    default:
        break;
    }
    if (changed) {
        setEdited();
        Timer1->start();
    }
}

} // namespace zv
