#include "app/web/exhibition/editor/frmVIZarado.h"

#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmFileSelectBox.h"
#include "app/foundation/notbuilt.h"
#include "app/foundation/pageopener.h"
#include "app/foundation/pathhelpers.h"
#include "app/web/exhibition/editor/frmPDSLogo.h"
#include "app/web/exhibition/editor/pdssitebuilder.h"
#include "app/web/exhibition/editor/vizaradologic.h"
#include "app/web/exhibition/records/pdsinfofile.h"
#include "control/base/derivednames.h"
#include "platform/controls/choiceservice.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCaption = QStringLiteral("絵の展示ページ作成");
constexpr double kTwipsPerPixel = 15.0;
constexpr int32_t kButtonFace = int32_t(0x8000000F);
const QString kAllPagesTip = QStringLiteral("クリックすると全体に変更できます。");
const QString kOneCellTip = QStringLiteral("クリックすると変更できます。");
const QString kBgTitle = QStringLiteral("背景色を設定してください");

int px(double twips)
{
    return int(twips / kTwipsPerPixel + 0.5);
}

// The columns of the page table whose cells are edited in place, and their fields.
QString* pageTextField(PdsPageSetting& page, int col)
{
    switch (col) {
    case 2:
        return &page.SubTitle;
    case 3:
        return &page.TopComment;
    case 5:
        return &page.ButtonTitle;
    case 6:
        return &page.ButtonSubTitle;
    default:
        return nullptr;
    }
}

} // namespace

frmVIZarado::frmVIZarado(VIZaradoInput& input, QWidget* parent)
    : QDialog(parent), m_in(input), m_records(std::make_unique<PdsRecords>())
{
    setObjectName(QStringLiteral("frmVIZarado"));
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildWindow();
    Form_Load();
}

frmVIZarado::~frmVIZarado() = default;

PdsAlbum frmVIZarado::album() const
{
    PdsAlbum a;
    a.AlbumRecord = m_in.records ? &m_in.records->AlbumRecord : nullptr;
    a.AlbumPics = m_in.records ? &m_in.records->AlbumPics : nullptr;
    a.AlbSFolder = m_in.AlbSFolder;
    a.PdsBaseFolder = m_in.PdsBaseFolder;
    return a;
}

void frmVIZarado::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const char* captions[] = {"新規作成", "HTMLページ作成", "閉じる", "ヘルプ", "全情報削除"};
    for (int i = 0; i < 5; ++i) {
        Command1[size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        top->addWidget(Command1[size_t(i)]);
    }
    Check1 = new QCheckBox(QStringLiteral("自動調"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(QStringLiteral("ここにチェックがあるとコメントのレイアウトが自動的に調整されます"));
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { m_records->PdsInfo.AutoCommentLayout = on ? 1 : 0; });
    top->addWidget(Check1);
    Text7 = new QLineEdit(this);
    Text7->setObjectName(QStringLiteral("Text7"));
    Text7->setReadOnly(true);
    top->addWidget(Text7, 1);
    layout->addLayout(top);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildSettingsTab(), QStringLiteral("全体設定"));
    SSTab1->addTab(buildPageTab(), QStringLiteral("サムネールページ"));
    SSTab1->addTab(buildFrameTab(), QStringLiteral("表示ページ"));
    SSTab1->addTab(buildCommentTab(), QStringLiteral("表示ページコメントレイアウト"));
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmVIZarado::tabClicked);
    layout->addWidget(SSTab1, 1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);
}

QWidget* frmVIZarado::buildSettingsTab()
{
    auto* tab = new QWidget(this);
    auto* grid = new QGridLayout(tab);
    auto lineEdit = [&](const char* name) {
        auto* e = new QLineEdit(tab);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Text1 = lineEdit("Text1");
    Text2 = lineEdit("Text2");
    Text8 = lineEdit("Text8");
    Text5 = lineEdit("Text5");
    Command2 = new QPushButton(QStringLiteral("参照"), tab);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("参照"), tab);
    Command3->setObjectName(QStringLiteral("Command3"));
    grid->addWidget(new QLabel(QStringLiteral("ルートフォルダ"), tab), 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 3);
    grid->addWidget(Command2, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("トップリンクファイル"), tab), 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 3);
    grid->addWidget(Command3, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("ファイル名の先頭文字"), tab), 2, 0);
    grid->addWidget(Text8, 2, 1);

    auto* each = new QGroupBox(QStringLiteral("各画像"), tab);
    auto* eg = new QGridLayout(each);
    for (int i = 0; i < 4; ++i) {
        Combo1[size_t(i)] = new QComboBox(each);
        Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    }
    Combo1[3]->setEditable(true);
    eg->addWidget(new QLabel(QStringLiteral("絵の枚数"), each), 0, 0);
    eg->addWidget(Combo1[0], 0, 1);
    Image1 = new QLabel(each);
    Image2 = new QLabel(each);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));
    for (QLabel* image : {Image1, Image2}) {
        image->setFixedSize(80, 60);
        image->setFrameShape(QFrame::Box);
        image->setAlignment(Qt::AlignCenter);
    }
    for (int i = 0; i < 2; ++i) {
        Command4[size_t(i)] = new QPushButton(QStringLiteral("ロゴ作成"), each);
        Command4[size_t(i)]->setObjectName(QStringLiteral("Command4_%1").arg(i));
        connect(Command4[size_t(i)], &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
    }
    eg->addWidget(new QLabel(QStringLiteral("ｻﾑﾈｰﾙﾍﾟｰｼﾞのロゴ画像番号"), each), 1, 0);
    eg->addWidget(Combo1[1], 1, 1);
    eg->addWidget(Image1, 1, 2);
    eg->addWidget(Command4[0], 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("表示ページのロゴ画像番号"), each), 2, 0);
    eg->addWidget(Combo1[2], 2, 1);
    eg->addWidget(Image2, 2, 2);
    eg->addWidget(Command4[1], 2, 3);
    Text3 = new QPlainTextEdit(each);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setMaximumHeight(60);
    eg->addWidget(new QLabel(QStringLiteral("サムネールページタイトル(アルバムタイトル)"), each), 3, 0, 1, 2);
    eg->addWidget(Text3, 4, 0, 1, 4);
    eg->addWidget(new QLabel(QStringLiteral("フォントサイズ(%)"), each), 5, 0);
    eg->addWidget(Combo1[3], 5, 1);

    auto* size = new QGroupBox(QStringLiteral("サイズ"), each);
    auto* sg = new QGridLayout(size);
    sg->addWidget(new QLabel(QStringLiteral("基準サイズ(最大サイズ)"), size), 0, 0);
    Label8 = new QLabel(size);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFrameShape(QFrame::Panel);
    Label8->setCursor(Qt::PointingHandCursor);
    Label8->installEventFilter(this);
    Text6 = new QLineEdit(size);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->hide();
    Text6->installEventFilter(this);
    sg->addWidget(Label8, 0, 1);
    sg->addWidget(Text6, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("mm"), size), 0, 2);
    sg->addWidget(new QLabel(QStringLiteral("大きさ比例乗数"), size), 1, 0);
    Combo3 = new QComboBox(size);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    sg->addWidget(Combo3, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("指数"), size), 1, 2);
    Label9 = new QLabel(QStringLiteral("額縁幅が 比例/一定"), size);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label10 = new QLabel(size);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setFrameShape(QFrame::Panel);
    Label10->setToolTip(QStringLiteral("クリックすると変更できます"));
    Label10->setCursor(Qt::PointingHandCursor);
    Label10->installEventFilter(this);
    sg->addWidget(Label9, 2, 0);
    sg->addWidget(Label10, 2, 1);
    for (QLabel* label : {Label8, Label10})
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sg->setRowStretch(3, 1);
    eg->addWidget(size, 0, 4, 6, 1);
    grid->addWidget(each, 3, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("著作権記述"), tab), 4, 0);
    grid->addWidget(Text5, 4, 1, 1, 4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);

    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) { m_records->PdsInfo.RootFolder = t; });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& t) { m_records->PdsInfo.TopLinkFile = t; });
    connect(Text8, &QLineEdit::textChanged, this, [this](const QString& t) { m_records->PdsInfo.FilePrefix = t; });
    connect(Text5, &QLineEdit::textChanged, this, [this](const QString& t) { m_records->PdsInfo.CopyrightText = t; });
    connect(Text3, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_in.records || m_in.records->AlbumRecord.AlbTitle == Text3->toPlainText())
            return;
        m_in.records->AlbumRecord.AlbTitle = Text3->toPlainText();
        if (m_in.shared)
            m_in.shared->PdsAlbumEdited = true;
    });
    connect(Combo1[0], &QComboBox::activated, this, &frmVIZarado::picCountChosen);
    connect(Combo1[1], &QComboBox::activated, this, [this](int i) { logoChosen(1, i); });
    connect(Combo1[2], &QComboBox::activated, this, [this](int i) { logoChosen(2, i); });
    connect(Combo1[3], &QComboBox::activated, this, [this] { titleFontTaken(false); });
    connect(Combo1[3], &QComboBox::editTextChanged, this, [this] {
        if (!m_showing)
            titleFontTaken(false);
    });
    connect(Combo1[3]->lineEdit(), &QLineEdit::returnPressed, this, [this] { titleFontTaken(true); });
    connect(Combo3, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_showing && NumericValue(t))
            m_records->PdsInfo.SizeExponent = float(*NumericValue(t));
    });
    connect(Text6, &QLineEdit::returnPressed, this, &frmVIZarado::referenceSizeTaken);
    connect(Command2, &QPushButton::clicked, this, &frmVIZarado::chooseRootFolder);
    connect(Command3, &QPushButton::clicked, this, &frmVIZarado::chooseTopPage);
    return tab;
}

QWidget* frmVIZarado::buildPageTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1 = new FlexGrid(tab);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    layout->addWidget(MSFlexGrid1);
    List1 = new QListWidget(tab);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();
    Text9 = new QLineEdit(tab);
    Text9->setObjectName(QStringLiteral("Text9"));
    Text9->hide();
    connect(MSFlexGrid1, &FlexGrid::mouseDown, this, [this] { MSFlexGrid1_MouseDown(); });
    connect(MSFlexGrid1, &FlexGrid::mouseMove, this, [this] { pageGridMouseMove(); });
    connect(MSFlexGrid1, &FlexGrid::scroll, this, [this] { List1->hide(); });
    connect(List1, &QListWidget::itemClicked, this, &frmVIZarado::pageListChosen);
    connect(Text9, &QLineEdit::returnPressed, this, [this] {
        Text9->hide();
        commitPageText();
    });
    return tab;
}

void frmVIZarado::Form_Load()
{
    PdsAlbum a = album();
    if (LoadPdsInfo(*m_records, a) == 1)
        SetDefaultPdsSettings(*m_records, a);
    resize(px(10965), px(7530));

    int w = m_in.ScreenWidthPx, h = m_in.ScreenHeightPx;
    if (w <= 0 || h <= 0) {
        const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(1280, 1024);
        w = size.width();
        h = size.height();
    }
    m_ScreenClass = ScreenClassFor(w, h);

    ShowPdsSettings(true);
    m_PageGridFilled = m_FrameGridFilled = m_CommentGridFilled = false;
    if (m_in.session) {
        m_in.session->PdsLastRootFolder = m_records->PdsInfo.RootFolder;
        m_in.session->PdsLastTopLink = m_records->PdsInfo.TopLinkFile;
    }
    m_LastTab = -1;
    showTotal();
    if (m_in.shared)
        m_in.shared->PdsAlbumEdited = false;
    m_LogoSaved = false;
    m_TestSiteMade = false;
}

void frmVIZarado::showTotal()
{
    Text7->setText(TotalSizeText(m_records->PdsInfo.TotalSiteBytes));
}

QString frmVIZarado::pdstpr_pn()
{
    return zv::pdstpr_pn(*m_records, album());
}

void frmVIZarado::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmVIZarado::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    const QString path = PdsInfoPath(m_in.AlbSFolder);
    if (m_DeleteAll && !path.isEmpty() && QFileInfo::exists(path)) {
        QFile::remove(path);
    } else if (!m_DeleteAll) {
        bool edited = false;
        if (SavePdsInfo(*m_records, album(), edited) == 1)
            msgBox(QStringLiteral("パラメータを保存中にエラーを起こしました。"), MsgButtons::OK,
                   QStringLiteral("パラメータ保存"));
        if (edited && m_in.shared)
            m_in.shared->PdsAlbumEdited = true;
    }
}

void frmVIZarado::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (SSTab1 && SSTab1->currentIndex() == 1 && m_PageGridFilled)
        FillPageGrid(true);
    if (SSTab1 && SSTab1->currentIndex() == 2 && m_FrameGridFilled)
        FillFrameGrid(true);
    if (SSTab1 && SSTab1->currentIndex() == 3 && m_CommentGridFilled)
        FillCommentGrid(true);
}

// ---- Command row -------------------------------------------------------------------

void frmVIZarado::Command1_Click(int index)
{
    switch (index) {
    case 0: {
        const QString path = PdsInfoPath(m_in.AlbSFolder);
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            const QString question = QStringLiteral("既に作成情報ファイルが存在しますが、") + kCrLf +
                                     QStringLiteral("クリアーしてもよろしいですか？");
            if (msgBox(question, MsgButtons::OKCancel, kCaption, MsgIcon::Information, 2) != MsgResult::OK)
                return;
        }
        SSTab1->setCurrentIndex(0);
        SetDefaultPdsSettings(*m_records, album());
        ShowPdsSettings(true);
        // The pages were recomputed: the tables are filled anew with their pictures.
        m_PageGridFilled = m_FrameGridFilled = m_CommentGridFilled = false;
        return;
    }
    case 1: {
        if (!m_in.builder) {
            showNotBuilt(QStringLiteral("HTMLページ作成"));
            return;
        }
        PdsSettings& s = m_records->PdsInfo;
        if (!QFileInfo(s.RootFolder).isDir()) {
            const QString question =
                s.RootFolder + kCrLf + QStringLiteral("のフォルダは存在しません。作成してよろしいですか?");
            if (msgBox(question, MsgButtons::OKCancel, QStringLiteral("フォルダ作成確認"), MsgIcon::None, 2) !=
                MsgResult::OK)
                return;
            // An empty root folder is left to the check, which names it.
            if (!s.RootFolder.isEmpty() && !QDir().mkdir(s.RootFolder)) {
                endBuild();
                return;
            }
        }
        bool build = true;
        if (HasExistingSiteFiles(s.RootFolder)) {
            const QString question =
                QStringLiteral("以前に作成されたファイルが存在しますが、") + kCrLf +
                QStringLiteral("クリアーして再作成してよろしいですか？") + kCrLf + kCrLf +
                QStringLiteral("「いいえ」をクリックした場合には、既存のHTMLファイルが表示されます。");
            const MsgResult answer =
                msgBox(question, MsgButtons::YesNoCancel, QStringLiteral("再作成確認"), MsgIcon::None, 2);
            if (answer == MsgResult::Cancel)
                return;
            build = answer == MsgResult::Yes;
        }
        if (build) {
            ProgressBar1->setValue(0);
            ProgressBar1->show();
            m_WrittenBytes = 0;
            bool ok = CheckPdsParameters(*m_records);
            if (ok) {
                bool edited = false;
                ok = SavePdsInfo(*m_records, album(), edited) == 0;
                if (edited && m_in.shared)
                    m_in.shared->PdsAlbumEdited = true;
            }
            PdsAlbum a = album();
            PdsBuildContext context;
            context.records = m_records.get();
            context.album = &a;
            context.ScreenClass = m_ScreenClass;
            context.OpenAlbFolder = m_in.OpenAlbFolder;
            context.AlbumInfoFolder = m_in.AlbumInfoFolder;
            context.ProgramFolder = m_in.ProgramFolder;
            context.progress = [this](int percent) { ProgressBar1->setValue(std::clamp(percent, 0, 100)); };
            ok = ok && m_in.builder->MakeSiteImages(context) && m_in.builder->CopySiteResources(context) &&
                 m_in.builder->MakeSitePages(context);
            if (!ok) {
                endBuild();
                return;
            }
            m_WrittenBytes = context.WrittenBytes;
            s.TotalSiteBytes = int32_t(std::min<int64_t>(m_WrittenBytes, INT32_MAX));
        }
        showPage(childPath(s.RootFolder, m_in.builder->ThumbnailPageFileName(s.FilePrefix, 0)));
        endBuild();
        return;
    }
    case 2:
        m_DeleteAll = false;
        reject(); // the unload saves the settings
        return;
    case 3: {
        const QString help = childPath(m_in.ProgramFolder, QStringLiteral("VIZaradoHelp.htm"));
        if (m_in.opener && m_in.opener->openPage(help)) {
            endBuild();
        } else {
            showPage(help);
        }
        return;
    }
    case 4: {
        const QString question = QStringLiteral("この絵の展示ページ作成ツールで編集した") + kCrLf +
                                 QStringLiteral("全情報を削除しますか？") + kCrLf + kCrLf +
                                 QStringLiteral("この削除を実行すると最初にこのツールを") + kCrLf +
                                 QStringLiteral("開く前の状態に戻ります。");
        if (msgBox(question, MsgButtons::OKCancel, QStringLiteral("絵の展示情報削除"), MsgIcon::Information, 2) ==
            MsgResult::OK) {
            m_DeleteAll = true;
            reject(); // the unload deletes the file
        }
        return;
    }
    default:
        return;
    }
}

void frmVIZarado::endBuild()
{
    SSTab1->setCurrentIndex(0);
    showTotal();
    ProgressBar1->hide();
}

// The page goes to the desktop's browser; without one, to the program's own browser
// window, which opens beside the editor without blocking it.
void frmVIZarado::showPage(const QString& path)
{
    if (m_in.opener && m_in.opener->openPage(path))
        return;
    BrowserRequest request;
    request.BrowserURL = path;
    request.BrowserToolsShown = true;
    request.BrowserWidth = 0;
    frmBrowser::showPage(m_browser, request, this);
}

void frmVIZarado::Command4_Click(int index)
{
    const orvi::AlbumInfo& rec = m_in.records->AlbumRecord;
    QString reason;
    if (!QFileInfo(m_in.OpenAlbFolder).isDir() || !QFileInfo(m_in.OpenAlbFolder).isWritable())
        reason = QStringLiteral("このアルバムは書き込みできないドライブです。");
    else if (rec.ReadOnlyAlb)
        reason = QStringLiteral("このアルバムは書き込み禁止に設定されています。");
    else if (m_in.AlbumOpenMode == QLatin1String("ReadOnly"))
        reason = QStringLiteral("このアルバムはリードオンリーで開かれています。");
    else if (m_in.AlbumOpenMode == QLatin1String("Temporary"))
        reason = QStringLiteral("このアルバムはテンポラリーオープンされています。");
    const QString title = QStringLiteral("ロゴファイル作成");
    if (!reason.isEmpty()) {
        msgBox(reason + kCrLf + QStringLiteral("ロゴファイルは作成できません。"), MsgButtons::OK, title);
        return;
    }
    if (rec.PicN + (m_in.shared ? m_in.shared->PdsLogoN : 0) >= orvi::kMaxPictures) {
        msgBox(QStringLiteral("このアルバムには画像枚数が ") + QString::number(orvi::kMaxPictures) +
                   QStringLiteral(" あり、") + kCrLf + QStringLiteral("このプログラムの制限数を超えるので、") + kCrLf +
                   QStringLiteral("ロゴファイルは作成できません。"),
               MsgButtons::OK, title);
        return;
    }
    LogoInput logo;
    logo.ThumbDispSel = index == 0;
    logo.SaveFolder = m_in.OpenAlbFolder;
    logo.PicN = rec.PicN;
    logo.PdsLogoN = m_in.shared ? &m_in.shared->PdsLogoN : nullptr;
    QString saved;
    {
        frmPDSLogo maker(logo, this);
        if (m_logoMakerHook)
            m_logoMakerHook(maker);
        else
            maker.exec();
        if (!maker.Saved())
            return;
        saved = maker.SaveFileName();
    }
    // The logo becomes a picture of the album once the album is opened again: new files
    // are added at its end.
    const int16_t number = int16_t(rec.PicN + (m_in.shared ? m_in.shared->PdsLogoN : 1));
    PdsSettings& s = m_records->PdsInfo;
    if (index == 0) {
        s.ThumbLogoPicNo = number;
        s.ThumbLogoFile = saved;
    } else {
        s.DispLogoPicNo = number;
        s.DispLogoFile = saved;
    }
    m_LogoSaved = true;
    m_DeleteAll = false;
    reject(); // the unload saves the settings with the new logo
}

// ---- Settings tab --------------------------------------------------------------------

void frmVIZarado::ShowPdsSettings(bool refill)
{
    m_showing = true;
    const PdsSettings& s = m_records->PdsInfo;
    const int picN = album().PicN();
    Text1->setText(s.RootFolder);
    Text2->setText(s.TopLinkFile);
    Text8->setText(s.FilePrefix);
    if (refill) {
        Combo1[0]->clear();
        for (int i = 1; i <= picN; ++i)
            Combo1[0]->addItem(QString::number(i));
        for (int c : {1, 2}) {
            Combo1[size_t(c)]->clear();
            Combo1[size_t(c)]->addItem(QStringLiteral("なし"));
            for (int i = 1; i <= picN; ++i)
                Combo1[size_t(c)]->addItem(QString::number(i));
        }
    }
    Combo1[0]->setCurrentIndex(s.PicCount - 1);
    Combo1[1]->setCurrentIndex(s.ThumbLogoPicNo >= 0 && s.ThumbLogoPicNo <= picN ? s.ThumbLogoPicNo : -1);
    Combo1[2]->setCurrentIndex(s.DispLogoPicNo >= 0 && s.DispLogoPicNo <= picN ? s.DispLogoPicNo : -1);
    Label10->setText(s.FrameWidthMode == 1 ? QStringLiteral("比例") : QStringLiteral("一定"));
    bool readyMade = false;
    for (int k = 0; k < s.PicCount && k < kPdsMaxPictures; ++k)
        readyMade = readyMade || m_records->PdsPictures[size_t(k)].FramePicNo == 0;
    Label9->setEnabled(readyMade);
    Label10->setEnabled(readyMade);
    if (refill) {
        Combo1[3]->clear();
        for (int v = 10; v <= 200; v += 10)
            Combo1[3]->addItem(QString::number(v));
    }
    Combo1[3]->setEditText(QString::number(double(s.AlbumTitleFontPercent)));
    Label8->setText(QString::number(s.ReferenceSize));
    if (refill) {
        Combo3->clear();
        for (int i = 0; i <= 100; ++i)
            Combo3->addItem(QString::number(i / 100.0, 'f', 2));
    }
    const int exponentIndex = Combo3->findText(QString::number(double(s.SizeExponent), 'f', 2));
    Combo3->setCurrentIndex(exponentIndex);
    showLogoPreview(Image1, s.ThumbLogoPicNo, QStringLiteral("pds_tlogo.jpg"));
    showLogoPreview(Image2, s.DispLogoPicNo, QStringLiteral("pds_dlogo.jpg"));
    Text5->setText(s.CopyrightText);
    Check1->setChecked(s.AutoCommentLayout == 1);
    if (m_in.records && Text3->toPlainText() != m_in.records->AlbumRecord.AlbTitle)
        Text3->setPlainText(m_in.records->AlbumRecord.AlbTitle);
    m_showing = false;
}

QImage frmVIZarado::thumbnailOf(int picNo) const
{
    if (!m_in.records || picNo < 1 || picNo > album().PicN())
        return {};
    const orvi::PictureInfo& pic = m_in.records->AlbumPics[size_t(picNo - 1)];
    const QString base = orvi::GetThumbnailBasePath(m_in.AlbumInfoFolder, pic);
    QString path = base + QStringLiteral("j.jpg");
    if (!QFileInfo::exists(path))
        path = base + QStringLiteral(".bmp");
    if (!QFileInfo::exists(path))
        path = orvi::GetOldThumbnailBasePath(m_in.AlbumInfoFolder, pic.FileName) + QStringLiteral(".bmp");
    QImage image;
    if (!QFileInfo(path).isFile() || !image.load(path))
        return {};
    return image;
}

void frmVIZarado::showLogoPreview(QLabel* label, int picNo, const QString& defaultFile)
{
    QImage image;
    if (picNo == 0)
        image.load(childPath(m_in.ProgramFolder, defaultFile));
    else
        image = thumbnailOf(picNo);
    if (image.isNull())
        return; // the previous picture stays
    label->setPixmap(
        QPixmap::fromImage(image.scaled(label->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void frmVIZarado::picCountChosen(int index)
{
    const int n = index + 1;
    const int c = m_records->PdsInfo.PicCount;
    if (n < c) {
        const QString question = QStringLiteral("絵の枚数を減らすと、減らした絵の設定は") + kCrLf +
                                 QStringLiteral("初期値に戻されてしまいます。") + kCrLf + kCrLf +
                                 QStringLiteral("減らしてよろしいですか？");
        if (msgBox(question, MsgButtons::OKCancel, QStringLiteral("絵の枚数減少"), MsgIcon::Information, 2) !=
            MsgResult::OK) {
            Combo1[0]->setCurrentIndex(c - 1);
            return;
        }
        CutPagesTo(*m_records, n);
    } else if (n > c) {
        if (!GrowPagesTo(*m_records, album(), n)) {
            Combo1[0]->setCurrentIndex(c - 1);
            return;
        }
        Combo1[0]->setCurrentIndex(m_records->PdsInfo.PicCount - 1);
    } else {
        return;
    }
    m_PageGridFilled = m_FrameGridFilled = m_CommentGridFilled = false;
}

void frmVIZarado::logoChosen(int which, int index)
{
    PdsSettings& s = m_records->PdsInfo;
    (which == 1 ? s.ThumbLogoPicNo : s.DispLogoPicNo) = int16_t(std::max(index, 0));
    showLogoPreview(which == 1 ? Image1 : Image2, index,
                    which == 1 ? QStringLiteral("pds_slogo.gif") : QStringLiteral("pds_dlogo.gif"));
}

void frmVIZarado::titleFontTaken(bool limit)
{
    double v = NumericOrZero(Combo1[3]->currentText());
    if (limit) {
        v = std::clamp(v, 10.0, 1000.0);
        m_showing = true;
        Combo1[3]->setEditText(QString::number(v));
        m_showing = false;
    }
    m_records->PdsInfo.AlbumTitleFontPercent = float(v);
}

void frmVIZarado::referenceSizeTaken()
{
    if (!Text6->isVisible())
        return;
    // A number beyond the stored width is refused like a text that is no number.
    if (const auto v = NumericValue(Text6->text())) {
        if (const auto size = roundToInt16(*v)) {
            m_records->PdsInfo.ReferenceSize = *size;
            Label8->setText(QString::number(*size));
        }
    }
    Text6->hide();
    Label8->show();
}

bool frmVIZarado::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Label10 && Label10->isEnabled()) {
            PdsSettings& s = m_records->PdsInfo;
            s.FrameWidthMode = int16_t(1 - s.FrameWidthMode);
            Label10->setText(s.FrameWidthMode == 1 ? QStringLiteral("比例") : QStringLiteral("一定"));
            return true;
        }
        if (watched == Label8) {
            Text6->setText(QString::number(m_records->PdsInfo.ReferenceSize));
            Text6->show();
            Text6->setFocus();
            Text6->selectAll();
            return true;
        }
    }
    if (watched == Text6 && event->type() == QEvent::FocusOut)
        referenceSizeTaken();
    return QDialog::eventFilter(watched, event);
}

void frmVIZarado::chooseRootFolder()
{
    if (!m_in.store || !m_in.session)
        return;
    frmDirSelectBox box(*m_in.store, m_in.types, this);
    const QString start =
        m_in.session->PdsLastRootFolder.isEmpty() ? m_in.MyDocumentsPath : m_in.session->PdsLastRootFolder;
    box.setInitDir(start);
    box.setMakeFolder(true);
    box.setWindowTitle(QStringLiteral("サムネールページを書き込むフォルダの選択"));
    box.exec();
    const QString folder = box.Folder();
    if (folder.isEmpty())
        return;
    Text1->setText(folder);
    m_records->PdsInfo.RootFolder = Text1->text();
    m_in.session->PdsLastRootFolder = m_records->PdsInfo.RootFolder;
}

void frmVIZarado::chooseTopPage()
{
    if (!m_in.store || !m_in.session)
        return;
    QString& last = m_in.session->PdsLastTopLink;
    if (last.isEmpty()) {
        const QString root = m_in.session->PdsLastRootFolder;
        last = root.isEmpty() ? m_in.MyDocumentsPath : QFileInfo(root).absolutePath() + QLatin1Char('/');
    }
    frmFileSelectBox box(*m_in.store, m_in.PicFilePattern, this);
    box.setFilter(QStringLiteral("htmlファイル(*.html;*.htm)|*.html;*.htm"));
    box.setFilterIndex(1);
    box.setMultiSelect(false);
    box.setMakeFolder(false);
    box.setWindowTitle(QStringLiteral("トップページのフォルダとファイル名を選択してください。"));
    const QFileInfo lastInfo(last);
    box.setInitDir(last.endsWith(QLatin1Char('/')) ? last : lastInfo.absolutePath());
    if (!last.endsWith(QLatin1Char('/'))) {
        box.setFileCount(1);
        box.setFile(0, lastInfo.fileName());
    }
    box.exec();
    if (box.FileCount() < 1 || box.File(0).isEmpty())
        return;
    Text2->setText(childPath(box.Folder(), box.File(0)));
    m_records->PdsInfo.TopLinkFile = Text2->text();
}

void frmVIZarado::tabClicked(int index)
{
    if (index != m_LastTab) {
        List1->hide();
        List2->hide();
        Text4->hide();
        List3->hide();
        if (index == 0) {
            ShowPdsSettings(false);
        } else if (index == 1) {
            if (m_PageGridFilled) {
                FillPageGrid(true);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                FillPageGrid(false);
                QApplication::restoreOverrideCursor();
            }
        } else if (index == 2) {
            if (m_FrameGridFilled) {
                FillFrameGrid(true);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                FillFrameGrid(false);
                QApplication::restoreOverrideCursor();
            }
        } else if (index == 3) {
            if (m_CommentGridFilled) {
                FillCommentGrid(true);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                FillCommentGrid(false);
                QApplication::restoreOverrideCursor();
            }
        }
    }
    m_LastTab = index;
}

// ---- Page table ----------------------------------------------------------------------

void frmVIZarado::FillPageGrid(bool textOnly)
{
    FlexGrid* g = MSFlexGrid1;
    const int w = PageColumnWidth(g->width() * kTwipsPerPixel);
    const int pages = std::clamp<int>(m_records->PageCount, 0, kPdsMaxPages);
    g->setRedraw(false);
    g->setCols(11);
    g->setRows(pages + 1);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setWordWrap(true);
    for (int c = 0; c < 10; ++c)
        g->setColWidth(c, w);
    g->setColWidth(10, 1200);
    g->setRowHeight(0, 1260);
    const char* headers[] = {"ページ番号",           "タイトル部分のバックカラー", "サブタイトル",
                             "上右端のコメント",     "同上フォントサイズ",         "ボタンタイトル",
                             "ボタンのサブタイトル", "同上フォントサイズ(%)",      "サムネール枚数",
                             "一段のサムネール枚数"};
    for (int c = 0; c < 10; ++c)
        g->setTextMatrix(0, c, QString::fromUtf8(headers[c]));
    g->setTextMatrix(0, 10, QStringLiteral("背景画像番号") + kCrLf + QStringLiteral("/背景色"));
    const int keepRow = g->row(), keepCol = g->col();
    for (int r = 1; r <= pages; ++r) {
        const PdsPageSetting& p = m_records->PdsPages[size_t(r - 1)];
        g->setRowHeight(r, 900);
        g->setTextMatrix(r, 0, QString::number(r));
        g->setRow(r);
        g->setCol(1);
        g->setCellBackColor(p.TitleBackColor);
        g->setTextMatrix(r, 2, p.SubTitle);
        g->setTextMatrix(r, 3, p.TopComment);
        g->setTextMatrix(r, 4, QString::number(p.TopCommentFontPercent));
        g->setTextMatrix(r, 5, p.ButtonTitle);
        g->setTextMatrix(r, 6, p.ButtonSubTitle);
        g->setTextMatrix(r, 7, QString::number(p.ButtonFontPercent));
        g->setTextMatrix(r, 8, QString::number(p.ThumbCount));
        g->setTextMatrix(r, 9, QString::number(p.ThumbsPerRow));
        g->setTextMatrix(r, 10, p.BgPicNo != 0 ? QString::number(p.BgPicNo) : QStringLiteral("一色"));
        if (!textOnly)
            setPageCellPicture(r, p.BgPicNo);
    }
    if (pages > 0) {
        g->setRow(std::clamp(keepRow, 1, pages));
        g->setCol(std::clamp(keepCol, 0, 10));
        g->setRowSel(g->row());
        g->setColSel(g->col());
    }
    g->setRedraw(true);
    m_PageGridFilled = true;
}

void frmVIZarado::setPageCellPicture(int row, int picNo)
{
    FlexGrid* g = MSFlexGrid1;
    const PdsPageSetting& p = m_records->PdsPages[size_t(row - 1)];
    g->setRow(row);
    g->setCol(10);
    if (picNo != 0) {
        g->setCellBackColor(kButtonFace);
        const QImage thumb = thumbnailOf(picNo);
        if (!thumb.isNull())
            g->setCellPicture(thumb.scaled(px(1200) - 6, px(900) - 6, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        g->setCellPicture(QImage());
        g->setCellBackColor(p.BgColor);
    }
    g->setCellPictureAlignment(GridAlign::CenterCenter);
}

void frmVIZarado::commitPageText()
{
    if (m_PageEditRow < 0 || m_PageEditCol < 0 || m_PageEditRow >= kPdsMaxPages)
        return;
    PdsPageSetting& page = m_records->PdsPages[size_t(m_PageEditRow)];
    QString* field = pageTextField(page, m_PageEditCol);
    if (field && *field != Text9->text()) {
        *field = Text9->text();
        MSFlexGrid1->setTextMatrix(m_PageEditRow + 1, m_PageEditCol, *field);
    }
}

void frmVIZarado::MSFlexGrid1_MouseDown()
{
    FlexGrid* g = MSFlexGrid1;
    List1->hide();
    if (Text9->isVisible()) {
        commitPageText();
        Text9->hide();
    }
    if (g->row() != g->rowSel() && g->col() == g->colSel()) {
        pageColumnBulk(g->col());
        return;
    }
    if (g->row() != g->rowSel() || g->col() != g->colSel()) {
        m_PageEditCol = -1;
        return;
    }
    const int k = g->row() - 1;
    const int c = g->col();
    if (k < 0 || k >= m_records->PageCount)
        return;
    m_PageEditRow = k;
    PdsPageSetting& page = m_records->PdsPages[size_t(k)];
    const QRect cell(g->pos() + QPoint(px(g->cellLeft()), px(g->cellTop())),
                     QSize(px(g->cellWidth()), px(g->cellHeight())));
    if (QString* field = pageTextField(page, c)) {
        Text9->setGeometry(cell);
        Text9->setAlignment(Qt::AlignLeft);
        m_PageEditCol = c;
        Text9->setText(*field);
        Text9->show();
        Text9->raise();
        Text9->setFocus();
        Text9->selectAll();
        return;
    }
    if (c == 4 || c == 7 || c == 8 || c == 9 || c == 10) {
        m_PageEditCol = -1; // the preselection below is no choice
        List1->clear();
        int preselect = -1;
        if (c == 4 || c == 7) {
            const int value = c == 4 ? page.TopCommentFontPercent : page.ButtonFontPercent;
            for (int v = 10; v <= 200; v += 10) {
                List1->addItem(QString::number(v));
                if (v == value)
                    preselect = v / 10 - 1;
            }
        } else if (c == 8) {
            for (int v = 2; v <= 16; ++v)
                List1->addItem(QString::number(v));
            if (page.ThumbCount >= 2)
                preselect = page.ThumbCount - 2;
        } else if (c == 9) {
            const int m = std::min<int>(page.ThumbCount, 16);
            for (int v = 2; v <= m; ++v)
                List1->addItem(QString::number(v));
            if (page.ThumbCount >= 2)
                preselect = page.ThumbsPerRow - 2;
        } else {
            List1->addItem(QStringLiteral("一色"));
            for (int v = 1; v <= album().PicN(); ++v)
                List1->addItem(QString::number(v));
            preselect = page.BgPicNo;
        }
        if (preselect >= 0 && preselect < List1->count())
            List1->setCurrentRow(preselect);
        List1->setGeometry(cell.x(), cell.y(), cell.width(), cell.height() + px(120));
        m_PageEditCol = c;
        List1->show();
        List1->raise();
        List1->setFocus();
        return;
    }
    if (c == 1) {
        if (const auto colour = choices().chooseColour(page.TitleBackColor, kBgTitle, this)) {
            page.TitleBackColor = *colour;
            g->setCellBackColor(*colour);
        }
        return;
    }
    m_PageEditRow = -1;
    m_PageEditCol = -1;
}

void frmVIZarado::pageListChosen(QListWidgetItem* item)
{
    if (m_PageEditRow < 0 || m_PageEditCol < 0 || !List1->isVisible() || !item) {
        List1->hide();
        return;
    }
    FlexGrid* g = MSFlexGrid1;
    const int k = m_PageEditRow;
    const int index = List1->row(item);
    g->setRow(k + 1);
    g->setCol(m_PageEditCol);
    PdsPageSetting& page = m_records->PdsPages[size_t(k)];
    switch (m_PageEditCol) {
    case 4:
    case 7: {
        const int v = int(NumericOrZero(item->text()));
        (m_PageEditCol == 4 ? page.TopCommentFontPercent : page.ButtonFontPercent) = int16_t(v);
        g->setText(QString::number(v));
        break;
    }
    case 8:
        List1->hide();
        if (ChooseThumbCount(*m_records, k, std::clamp(index + 2, 1, 16)))
            FillPageGrid(false);
        break;
    case 9:
        page.ThumbsPerRow = int16_t(std::clamp(index + 2, 2, 16));
        g->setText(QString::number(page.ThumbsPerRow));
        break;
    case 10: {
        const int v = std::clamp(index, 0, album().PicN());
        List1->hide();
        if (v == 0) {
            if (const auto colour = choices().chooseColour(page.BgColor, kBgTitle, this)) {
                page.BgColor = *colour;
                page.BgPicNo = 0;
                page.BgPicFile.clear();
                g->setRow(k + 1);
                g->setCol(10);
                g->setText(QStringLiteral("一色"));
                setPageCellPicture(k + 1, 0);
            }
        } else {
            page.BgPicNo = int16_t(v);
            page.BgPicFile = album().fileNameOf(v);
            g->setRow(k + 1);
            g->setCol(10);
            g->setText(QString::number(v));
            setPageCellPicture(k + 1, v);
        }
        break;
    }
    default:
        break;
    }
    List1->hide();
}

QString frmVIZarado::bulkInput(const QString& prompt, const QString& title, const QString& defaultText)
{
    const int tab = SSTab1->currentIndex();
    FlexGrid* g = tab == 2 ? MSFlexGrid2 : tab == 3 ? MSFlexGrid3 : MSFlexGrid1;
    BulkBoxPlace place;
    const QPoint origin = g->mapToGlobal(QPoint(0, 0));
    place.gridLeft = origin.x() * kTwipsPerPixel;
    place.gridTop = origin.y() * kTwipsPerPixel;
    place.cellLeft = g->cellLeft();
    place.cellTop = g->cellTop();
    place.cellWidth = g->cellWidth();
    place.cellHeight = g->cellHeight();
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    place.workRight = (work.x() + work.width()) * kTwipsPerPixel;
    place.workBottom = (work.y() + work.height()) * kTwipsPerPixel;
    if (tab != 1 && screen)
        place.screenWidth = screen->geometry().width() * kTwipsPerPixel;
    // The prompt service takes no position yet; the place is worked out for when it does.
    Q_UNUSED(BulkInputPosition(place));
    return inputBox(prompt, title, defaultText);
}

void frmVIZarado::pageGridMouseMove()
{
    FlexGrid* g = MSFlexGrid1;
    const int r = g->mouseRow(), c = g->mouseCol();
    if (c >= 1 && c <= 10)
        g->setToolTipText(r == 0 ? kAllPagesTip : kOneCellTip);
    else
        g->setToolTipText(QString());
}

void frmVIZarado::pageColumnBulk(int col)
{
    FlexGrid* g = MSFlexGrid1;
    const int pages = std::clamp<int>(m_records->PageCount, 0, kPdsMaxPages);
    if (pages < 1)
        return;
    auto& list = m_records->PdsPages;
    const PdsPageSetting& first = list[0];
    auto showColumn = [&](auto text) {
        for (int r = 1; r <= pages; ++r)
            g->setTextMatrix(r, col, text(list[size_t(r - 1)]));
    };
    const QString range200 = kCrLf + kCrLf + QStringLiteral("10 ～ 200 (%) の間の数を設定してください。");
    switch (col) {
    case 1: {
        const auto colour = choices().chooseColour(
            first.TitleBackColor, QStringLiteral("タイトル部分のバックカラーを設定してください"), this);
        if (!colour)
            return;
        for (int r = 1; r <= pages; ++r) {
            list[size_t(r - 1)].TitleBackColor = *colour;
            g->setRow(r);
            g->setCol(1);
            g->setCellBackColor(*colour);
        }
        return;
    }
    case 2:
    case 3:
    case 5:
    case 6: {
        struct Ask
        {
            const char* title;
            const char* prompt;
        };
        const Ask asks[] = {{"", ""},
                            {"", ""},
                            {"サブタイトルの一斉変更", "サブタイトルを入力してください。"},
                            {"サブコメントの一斉変更", "右上端のサブコメントを入力してください。"},
                            {"", ""},
                            {"ボタンタイトルの一斉変更", "ボタンタイトルを入力してください。"},
                            {"ボタンサブタイトルの一斉変更", "ボタンサブタイトルを入力してください。"}};
        PdsPageSetting copy = first;
        const QString answer = bulkInput(QString::fromUtf8(asks[col].prompt), QString::fromUtf8(asks[col].title),
                                         *pageTextField(copy, col));
        if (answer.isEmpty())
            return;
        for (int r = 0; r < pages; ++r)
            *pageTextField(list[size_t(r)], col) = answer;
        showColumn([&](PdsPageSetting& p) { return *pageTextField(p, col); });
        return;
    }
    case 4:
    case 7: {
        const bool top = col == 4;
        const QString answer =
            bulkInput((top ? QStringLiteral("右上端のサブコメントのフォントサイズを入力してください。")
                           : QStringLiteral("ボタンサブタイトルのフォントサイズを入力してください。")) +
                          range200,
                      top ? QStringLiteral("サブコメントのフォントサイズ一斉変更")
                          : QStringLiteral("ボタンサブタイトルのフォントサイズ一斉変更"),
                      QString::number(top ? first.TopCommentFontPercent : first.ButtonFontPercent));
        const auto v = BulkNumberAnswer(answer, 10, 200);
        if (!v)
            return;
        for (int r = 0; r < pages; ++r)
            (top ? list[size_t(r)].TopCommentFontPercent : list[size_t(r)].ButtonFontPercent) = int16_t(*v);
        showColumn(
            [&](PdsPageSetting& p) { return QString::number(top ? p.TopCommentFontPercent : p.ButtonFontPercent); });
        return;
    }
    case 8: {
        const QString answer = bulkInput(QStringLiteral("サムネール枚数を入力してください。") + kCrLf + kCrLf +
                                             QStringLiteral("2～16 の間の数を設定してください。"),
                                         QStringLiteral("サムネール枚数の一斉変更"), QString::number(first.ThumbCount));
        const auto v = BulkNumberAnswer(answer, 2, 16);
        if (!v)
            return;
        SetAllThumbCounts(*m_records, *v);
        FillPageGrid(false);
        return;
    }
    case 9: {
        const QString answer =
            bulkInput(QStringLiteral("一段のサムネール枚数を入力してください。") + kCrLf + kCrLf +
                          QStringLiteral("2～16 または、サムネールの枚数以下の数を設定してください。"),
                      QStringLiteral("一段のサムネール枚数の一斉変更"), QString::number(first.ThumbsPerRow));
        const auto v = BulkNumberAnswer(answer, 2, 16);
        if (!v)
            return;
        for (int r = 0; r < pages; ++r) {
            auto& p = list[size_t(r)];
            p.ThumbsPerRow = int16_t(*v > p.ThumbCount ? p.ThumbCount : *v);
        }
        showColumn([](PdsPageSetting& p) { return QString::number(p.ThumbsPerRow); });
        return;
    }
    case 10: {
        const QString answer = bulkInput(QStringLiteral("背景画像番号を入力してください。") + kCrLf +
                                             QStringLiteral("一色にする場合には\"0\"を入力してください。"),
                                         QStringLiteral("背景画像番号の一斉変更"), QString::number(first.BgPicNo));
        const auto v = BulkNumberAnswer(answer, 0, album().PicN());
        if (!v)
            return;
        if (*v == 0) {
            const auto colour = choices().chooseColour(first.BgColor, kBgTitle, this);
            if (!colour)
                return;
            for (int r = 1; r <= pages; ++r) {
                auto& p = list[size_t(r - 1)];
                p.BgPicNo = 0;
                p.BgColor = *colour;
                p.BgPicFile.clear();
                g->setTextMatrix(r, 10, QStringLiteral("一色"));
                setPageCellPicture(r, 0);
            }
            return;
        }
        g->setRedraw(false);
        for (int r = 1; r <= pages; ++r) {
            auto& p = list[size_t(r - 1)];
            p.BgPicNo = int16_t(*v);
            p.BgColor = pdsRgb(239, 239, 239);
            p.BgPicFile = album().fileNameOf(*v);
            g->setTextMatrix(r, 10, QString::number(*v));
            setPageCellPicture(r, *v);
        }
        g->setRedraw(true);
        return;
    }
    default:
        return;
    }
}

} // namespace zv
