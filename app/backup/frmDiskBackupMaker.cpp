#include "app/backup/frmDiskBackupMaker.h"

#include "app/backup/backupcopy.h"
#include "app/backup/backupmessages.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/dialogs/twips.h"
#include "app/foundation/busycursor.h"
#include "app/foundation/folderlisting.h"
#include "app/foundation/settingsstore.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/fontalias.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>

namespace zv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kParamTitle = QStringLiteral("パラメータ決定");

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

frmDiskBackupMaker::frmDiskBackupMaker(const DiskBackupInput& input, QWidget* parent)
    : QDialog(parent), m_input(input), m_cursor(std::make_unique<BusyCursor>())
{
    setObjectName(QStringLiteral("frmDiskBackupMaker"));
    buildWindow();
    Form_Load();
    connectInputs();
}

frmDiskBackupMaker::~frmDiskBackupMaker() = default;

void frmDiskBackupMaker::buildWindow()
{
    setWindowTitle(QStringLiteral("ディスクバックアップメーカー(CD-R/DVD-R等に書き込むフォルダを作成する)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(9510), twipsToPixels(2400 + 3975 + 60 + 285));
    QFont font(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSizeF(9);
    setFont(font);

    fraControl = new QFrame(this);
    fraControl->setObjectName(QStringLiteral("fraControl"));
    fraControl->setFrameShape(QFrame::NoFrame);
    fraControl->setGeometry(twipsRect(120, 0, 10695, 495));
    const QStringList commands{QStringLiteral("配置表作成"), QStringLiteral("コピー開始"), QStringLiteral("中止"),
                               QStringLiteral("ヘルプ"), QStringLiteral("閉じる")};
    for (int i = 0; i < 5; ++i) {
        Command1[i] = new QPushButton(commands[i], fraControl);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        Command1[i]->setGeometry(twipsRect(1440.0 * i, 120, 1335, 300));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }

    fraFolderName = new QGroupBox(QStringLiteral("フォルダ名"), this);
    fraFolderName->setObjectName(QStringLiteral("fraFolderName"));
    fraFolderName->setGeometry(twipsRect(120, 600, 7575, 1695));
    const auto label = [this](int i, const QString& text, QRect place) {
        Label1[i] = new QLabel(text, fraFolderName);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setGeometry(place);
        // The half-width captions are set a little smaller where the face draws them wider
        // than their place.
        QFont f = Label1[i]->font();
        while (QFontMetrics(f).horizontalAdvance(text) > place.width() && f.pointSizeF() > 6)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        Label1[i]->setFont(f);
    };
    label(0, QStringLiteral("元のﾙｰﾄﾌｫﾙﾀﾞ"), twipsRect(120, 240, 1575, 255));
    label(1, QStringLiteral("作成するﾙｰﾄﾌｫﾙﾀﾞ"), twipsRect(120, 720, 1575, 255));
    label(2, QStringLiteral("ﾌｫﾙﾀﾞ名(半角8文字)"), twipsRect(120, 1200, 1575, 255));
    label(3, QStringLiteral("ﾌｫﾙﾀﾞ番号初期値(３桁)"), twipsRect(2880, 1200, 1815, 255));
    label(4, QStringLiteral("ﾌｫﾙﾀﾞ順序"), twipsRect(5400, 1200, 855, 255));
    const QRect texts[4] = {twipsRect(1680, 240, 5055, 270), twipsRect(1680, 720, 5055, 270),
                            twipsRect(1680, 1200, 1095, 270), twipsRect(4680, 1200, 495, 270)};
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new QLineEdit(fraFolderName);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setGeometry(texts[i]);
    }
    for (int i = 0; i < 2; ++i) {
        Command2[i] = new QPushButton(QStringLiteral("参照"), fraFolderName);
        Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[i]->setAutoDefault(false);
        Command2[i]->setGeometry(twipsRect(6840, i == 0 ? 240 : 720, 615, 255));
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    Combo2 = new QComboBox(fraFolderName);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setGeometry(twipsRect(6240, 1200, 1215, 300));

    fraDisk = new QGroupBox(QStringLiteral("ディスク容量(MB)"), this);
    fraDisk->setObjectName(QStringLiteral("fraDisk"));
    fraDisk->setGeometry(twipsRect(7800, 600, 1575, 615));
    Combo1 = new QComboBox(fraDisk);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(twipsRect(120, 240, 1335, 300));

    fraFileSelect = new QGroupBox(QStringLiteral("含めるファイル"), this);
    fraFileSelect->setObjectName(QStringLiteral("fraFileSelect"));
    fraFileSelect->setGeometry(twipsRect(7800, 1320, 1575, 975));
    // The caption wraps over two lines beside the box, as in the narrow frame it must; a
    // click on it sets the box like a click on the box.
    Check1 = new QCheckBox(fraFileSelect);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(120, 240, 1335, 615));
    Check1->setAccessibleName(QStringLiteral("サムネール、  回転/補正    画像"));
    Check1Caption = new QLabel(
        Check1->accessibleName().replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral("\n")), Check1);
    Check1Caption->setObjectName(QStringLiteral("Check1Caption"));
    Check1Caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int indicator = Check1->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    Check1Caption->setGeometry(indicator, 0, Check1->width() - indicator, Check1->height());
    QFont captionFont = Check1Caption->font();
    const auto captionFits = [&] {
        const QFontMetrics m(captionFont);
        const QSize size = m.size(0, Check1Caption->text());
        return size.width() <= Check1Caption->width() && size.height() <= Check1Caption->height();
    };
    while (!captionFits() && captionFont.pointSizeF() > 6)
        captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    Check1Caption->setFont(captionFont);
    Check1Caption->installEventFilter(this);

    fraBackupDiskTable = new QGroupBox(QStringLiteral("バックアップディスク表"), this);
    fraBackupDiskTable->setObjectName(QStringLiteral("fraBackupDiskTable"));
    fraBackupDiskTable->setGeometry(twipsRect(120, 2400, 9255, 3975));
    MSFlexGrid1 = new FlexGrid(fraBackupDiskTable);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(twipsRect(120, 240, 9015, 3615));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, height() - twipsToPixels(285), width(), twipsToPixels(285));
    const int stretch[3] = {1, 3, 1};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        StatusBar1->addPermanentWidget(m_panels[i], stretch[i]);
    }
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
}

void frmDiskBackupMaker::Form_Load()
{
    SettingsStore* store = m_input.store;
    if (store) {
        m_SrcRootPath = store->GetSettingValue(QStringLiteral("m_SrcRootPath"), QString()).toString();
        m_DstRootPath = store->GetSettingValue(QStringLiteral("m_DstRootPath"), QString()).toString();
        m_DiskFolderName = store->GetSettingValue(QStringLiteral("m_DiskFolderName"), QString()).toString();
        m_DiskInitialNumber = store->GetSettingValue(QStringLiteral("m_DiskInitialNumber"), qint16(1)).toInt();
        m_DiskSize = store->GetSettingValue(QStringLiteral("m_DiskSize"), 0.0).toDouble();
        m_FolderOderNo = std::clamp(store->GetSettingValue(QStringLiteral("m_FolderOderNo"), qint16(3)).toInt(), 0, 3);
        m_IncThumbRot = store->GetSettingValue(QStringLiteral("m_IncThumbRot"), qint16(1)).toInt() == 1 ? 1 : 0;
    }
    Text1[0]->setText(m_SrcRootPath);
    Text1[1]->setText(m_DstRootPath);
    Text1[2]->setText(m_DiskFolderName);
    Text1[3]->setText(QString::number(m_DiskInitialNumber));
    Combo1->addItems({QStringLiteral("650"), QStringLiteral("4700")});
    if (m_DiskSize != 0)
        Combo1->setEditText(QString::number(m_DiskSize, 'g', 15));
    else
        Combo1->setCurrentIndex(0);
    Combo2->addItems(
        {QStringLiteral("日付順"), QStringLiteral("ﾌｫﾙﾀﾞ名順"), QStringLiteral("枚数順"), QStringLiteral("サイズ順")});
    Combo2->setCurrentIndex(m_FolderOderNo);
    Check1->setChecked(m_IncThumbRot == 1);
    FillBackupTable();
    m_HelpText = buildHelpText();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frmDiskBackupMaker::connectInputs()
{
    for (int i : {0, 2, 3})
        connect(Text1[i], &QLineEdit::textChanged, this, [this] { EmptyTable(); });
    connect(Combo1, &QComboBox::editTextChanged, this, [this] { EmptyTable(); });
    connect(Combo1, &QComboBox::activated, this, [this] { EmptyTable(); });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { EmptyTable(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { EmptyTable(); });
}

QString frmDiskBackupMaker::panelText(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

void frmDiskBackupMaker::setPanel(int panel, const QString& text)
{
    m_panels[panel - 1]->setText(text);
}

void frmDiskBackupMaker::EmptyTable()
{
    m_table.clear();
    FillBackupTable();
}

void frmDiskBackupMaker::FillBackupTable()
{
    FlexGrid& g = *MSFlexGrid1;
    g.setUpdatesEnabled(false);
    const int disks = m_table.diskCount();
    g.clear();
    g.setCols(8);
    g.setRows(disks + 3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const double widths[8] = {360, 1320, 480, 480, 4320, 840, 360, 480};
    const QStringList captions{QStringLiteral("No"), QStringLiteral("フォルダ名"), QStringLiteral("先頭"),
                               QStringLiteral("数"), QStringLiteral("アルバム名"), QStringLiteral("容量(MB)"),
                               QStringLiteral("NG"), QStringLiteral("完成")};
    for (int c = 0; c < 8; ++c) {
        g.setColWidth(c, widths[c]);
        g.setTextMatrix(0, c, captions[c]);
    }
    for (int c : {0, 2, 3, 5})
        g.setColAlignment(c, GridAlign::RightCenter);
    for (int c : {6, 7})
        g.setColAlignment(c, GridAlign::CenterCenter);
    const QFontMetrics metrics(g.font());
    const auto textWidth = [&](const QString& text) { return pixelsToTwips(metrics.horizontalAdvance(text)); };
    for (int d = 0; d < disks; ++d) {
        const int first = m_table.m_DiskFirst[d];
        const int end = m_table.diskEnd(d);
        QStringList names;
        for (int k = first; k < end; ++k)
            names.append(GetLastFolderName(m_table.m_Albums[k].FolderPath));
        g.setTextMatrix(d + 1, 0, QString::number(d + 1));
        g.setTextMatrix(d + 1, 1, m_table.m_DiskNames[d]);
        g.setTextMatrix(d + 1, 2, QString::number(first + 1));
        g.setTextMatrix(d + 1, 3, QString::number(end - first));
        g.setTextMatrix(d + 1, 4, albumNamesText(names, widths[4], textWidth));
        g.setTextMatrix(d + 1, 5, megabytesText(m_table.m_DiskBytes[d]));
        g.setTextMatrix(d + 1, 6, m_table.m_DiskOver[d] ? QStringLiteral("×") : QString());
        g.setTextMatrix(d + 1, 7, m_table.m_DiskDone[d] ? QStringLiteral("○") : QString());
    }
    g.setTextMatrix(disks + 1, 4, QStringLiteral(" ----  "));
    g.setTextMatrix(disks + 2, 1, QStringLiteral("合計"));
    g.setTextMatrix(disks + 2, 3, QString::number(m_table.albumCount()));
    g.setTextMatrix(disks + 2, 5, megabytesText(m_table.m_TotalBytes));
    g.setUpdatesEnabled(true);
    g.viewport()->update();
}

void frmDiskBackupMaker::Command1_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
        if (m_Busy)
            return;
        m_Busy = true;
        setInputsEnabled(false);
        if (index == 0) {
            m_MakingTable = true;
            setPanel(1, QString());
            MakeBackupTable();
            m_MakingTable = false;
        } else {
            m_Copying = true;
            StartBackupCopy();
            m_Copying = false;
        }
        QApplication::beep();
        setInputsEnabled(true);
        m_Busy = false;
        if (m_closeWhenIdle) {
            storeSettings();
            m_closed = true;
            QDialog::done(QDialog::Accepted);
        }
        return;
    case 2:
        if (m_MakingTable || m_Copying)
            m_CancelRequested = true;
        return;
    case 3:
        if (m_Busy)
            return;
        m_Busy = true;
        msgBox(m_HelpText, MsgButtons::OK, windowTitle());
        m_Busy = false;
        if (m_closeWhenIdle)
            requestClose();
        return;
    case 4:
        if (!m_Busy)
            requestClose();
        return;
    default:
        return;
    }
}

void frmDiskBackupMaker::Command2_Click(int index)
{
    if (m_Busy || index < 0 || index > 1)
        return;
    const bool source = index == 0;
    const QString caption =
        source ? QStringLiteral("元のルートフォルダ選択") : QStringLiteral("作成するルートフォルダ選択/作成");
    const QString init = source ? m_SrcRootPath : m_DstRootPath;
    QString folder;
    if (m_chooseFolder) {
        folder = m_chooseFolder(caption, init, !source);
    } else {
        frmDirSelectBox box(*m_input.store, m_input.types, this);
        box.setWindowTitle(caption);
        box.setInitDir(init);
        box.setMakeFolder(!source);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            box.move(area.x() + (area.width() - box.width()) / 2, area.y() + (area.height() - box.height()) / 2);
        }
        box.exec();
        folder = box.Folder();
    }
    if (folder.isEmpty())
        return;
    if (source) {
        m_SrcRootPath = folder;
        Text1[0]->setText(folder);
    } else {
        m_DstRootPath = folder;
        Text1[1]->setText(folder);
    }
}

void frmDiskBackupMaker::setInputsEnabled(bool enabled)
{
    fraFolderName->setEnabled(enabled);
    fraDisk->setEnabled(enabled);
    fraFileSelect->setEnabled(enabled);
}

bool frmDiskBackupMaker::letEventsRun()
{
    QCoreApplication::processEvents();
    if (m_stepHook)
        m_stepHook();
    return !m_CancelRequested;
}

void frmDiskBackupMaker::showProgress(double fraction)
{
    if (!ProgressBar1->isVisible()) {
        const QRect panel = m_panels[1]->geometry();
        ProgressBar1->setGeometry(panel.adjusted(2, 2, -2, -2));
        ProgressBar1->show();
        ProgressBar1->raise();
    }
    ProgressBar1->setValue(int(std::clamp(fraction, 0.0, 1.0) * ProgressBar1->maximum()));
}

void frmDiskBackupMaker::explain(const QString& caption, const QString& text)
{
    if (m_explain) {
        m_explain(caption, text);
        return;
    }
    frmExpMsgBox box(this);
    box.setExpMsg(text);
    box.setCheckBox(false);
    box.setCheckValue(0);
    box.setCancelButtonVisible(false);
    box.setCancelFocus(false);
    box.setClipboardEneabled(true);
    box.setWindowTitle(caption);
    box.placeAtExplanationPoint();
    box.exec();
}

bool frmDiskBackupMaker::checkTableInputs()
{
    const auto fail = [](const QString& text) {
        msgBox(text, MsgButtons::OK, kParamTitle);
        return false;
    };
    double size = 0;
    if (!parseNumeric(Combo1->currentText(), size))
        return fail(QStringLiteral("ディスク容量が数値ではありません"));
    m_DiskSize = size;

    const QString source = Text1[0]->text();
    if (source.isEmpty())
        return fail(QStringLiteral("元のルートフォルダを入力してください。"));
    if (!QDir::isAbsolutePath(source) || source.contains(QChar(0)) || !QFileInfo(source).isDir())
        return fail(QStringLiteral("元のルートフォルダが見つかりません。"));
    m_SrcRootPath = source;

    const QString name = Text1[2]->text();
    if (codePageByteCount(name) > 8)
        return fail(QStringLiteral("作成するフォルダの文字数がオーバーしています。"));
    if (name.isEmpty())
        return fail(QStringLiteral("作成するフォルダの文字を入力してください。"));
    m_DiskFolderName = name;

    double number = 0;
    if (!parseNumeric(Text1[3]->text(), number))
        return fail(QStringLiteral("作成するフォルダの番号が数値ではありません。"));
    const double rounded = roundHalfEven(number);
    if (rounded < 0 || rounded > 999)
        return fail(QStringLiteral("作成するフォルダの初期番号がオーバーしています。"));
    m_DiskInitialNumber = int(rounded);

    // The first disk folder's name is tried in a scratch folder: a name the file systems
    // of the media cannot take is refused before anything is made.
    const QString trial = diskFolderName(name, m_DiskInitialNumber, 0);
    QTemporaryDir scratch;
    const bool usable = name != QStringLiteral(".") && name != QStringLiteral("..") &&
                        !name.contains(QLatin1Char('/')) && isPortableFileName(trial) && scratch.isValid() &&
                        QDir(scratch.path()).mkdir(trial) && QDir(scratch.path()).rmdir(trial);
    if (!usable)
        return fail(QStringLiteral("ディスクのフォルダ名がフォルダ名として不適当です。") + kCrLf +
                    QStringLiteral("名前を変更してください。"));

    m_FolderOderNo = std::clamp(Combo2->currentIndex(), 0, 3);
    m_IncThumbRot = Check1->isChecked() ? 1 : 0;
    return true;
}

void frmDiskBackupMaker::MakeBackupTable()
{
    if (!checkTableInputs())
        return;
    m_table.clear();
    FillBackupTable();

    m_cursor->set(true);
    m_CancelRequested = false;
    showProgress(0.02);
    const auto finish = [this] {
        ProgressBar1->hide();
        setPanel(3, QString());
        m_cursor->set(false);
    };

    // Without a stock table no album is kept in the stock; only a table that is there but
    // cannot be read is worth a word.
    m_stock.rootFolder = m_input.StockRootFolder;
    if (!m_stock.read() && m_stock.exists())
        msgBox(QStringLiteral("ストック情報が開けませんでした。"), MsgButtons::OK);

    QStringList folders;
    ListSubFolders(m_SrcRootPath, folders);
    const int n = int(folders.size());
    QList<BackupAlbum> mismatches;
    QStringList leftOut;
    QElapsedTimer clock;
    clock.start();
    const BackupScanner scanner(m_input.types, m_stock);
    for (int i = 0; i < n; ++i) {
        showProgress(double(i) * 0.8 / n);
        setPanel(1, QStringLiteral("%1/%2").arg(i + 1).arg(n));
        BackupAlbum record;
        bool left = false;
        const AlbumCheck result = scanner.CheckBackupAlbum(folders[i], record, left);
        if (!letEventsRun()) {
            m_table.clear();
            FillBackupTable();
            finish();
            return;
        }
        if (i > 50)
            setPanel(3, scanRemainingText(double(n - i) / i * (double(clock.elapsed()) / 1000.0)));
        if (result == AlbumCheck::Album || result == AlbumCheck::Pictures) {
            m_table.m_Albums.append(record);
        } else if (result == AlbumCheck::Mismatch) {
            mismatches.append(record);
            if (mismatches.size() >= 5)
                break;
        } else if (left) {
            leftOut.append(folders[i]);
        }
    }

    if (!mismatches.isEmpty()) {
        m_table.clear();
        FillBackupTable();
        finish();
        explain(kParamTitle, mismatchText(mismatches));
        return;
    }
    setPanel(3, QString());
    const int albums = m_table.albumCount();
    sortBackupAlbums(m_table.m_Albums, BackupOrder(m_FolderOderNo), [&](int i, int) {
        showProgress(double(i) * 0.05 / std::max(1, albums) + 0.8);
        return letEventsRun();
    });
    const AllocationInput allocation{m_DiskSize, m_DiskFolderName, m_DiskInitialNumber, m_IncThumbRot == 1};
    const AllocationResult allocated = allocateAlbumsToDisks(
        m_table, allocation, [&](int k) { return scanner.measureExtras(m_table.m_Albums[k], m_IncThumbRot == 1); },
        [&](int k) {
            showProgress(double(k) * 0.15 / std::max(1, albums) + 0.85);
            return letEventsRun();
        });
    if (!allocated.message.isEmpty())
        msgBox(allocated.message, MsgButtons::OK, QStringLiteral("ディスクへの割り当て"));
    FillBackupTable();
    finish();
    if (!leftOut.isEmpty())
        explain(kParamTitle, leftOutText(leftOut));
}

void frmDiskBackupMaker::StartBackupCopy()
{
    m_DstRootPath = Text1[1]->text();
    const auto end = [this](const QString& message) {
        setPanel(3, QString());
        m_CancelRequested = false;
        ProgressBar1->hide();
        m_cursor->set(false);
        if (!message.isEmpty())
            msgBox(message, MsgButtons::OK, QStringLiteral("コピー"));
    };
    const CopyCheck check =
        checkCopyStart(m_table, m_SrcRootPath, m_DstRootPath, {m_input.DataFolder, m_input.StockRootFolder},
                       [this](bool busy) { m_cursor->set(busy); });
    if (!check.go) {
        end(check.message);
        return;
    }

    m_CancelRequested = false;
    showProgress(0);
    m_table.clearDone();
    FillBackupTable();
    MSFlexGrid1->repaint();
    QElapsedTimer clock;
    clock.start();
    const int albums = m_table.albumCount();
    CopyHooks hooks;
    hooks.events = [this] { return letEventsRun(); };
    hooks.albumStarted = [&](int j) {
        showProgress(double(j) / std::max(1, albums));
        setPanel(1, QStringLiteral("%1/%2").arg(j).arg(albums));
        if (j > 10)
            setPanel(3, copyRemainingText(double(albums - j) / j * (double(clock.elapsed()) / 1000.0)));
    };
    const CopyOutcome outcome = copyBackupTable(m_table, {m_DstRootPath, m_IncThumbRot == 1, m_DiskSize}, hooks);
    QString message = outcome.message;
    if (outcome.end == CopyEnd::Completed && m_table.allDone()) {
        setPanel(2, QStringLiteral("全てのコピーが完成しました(所要時間 : ") +
                        elapsedText(double(clock.elapsed()) / 1000.0) + QStringLiteral("[時:分:秒])"));
        setPanel(3, QString());
    }
    if (outcome.end == CopyEnd::Completed)
        message = copyNotesText(outcome.renamedAlbums, outcome.oversizedDisks);
    // After a stop the table keeps showing what it showed; after the end or a failure it
    // shows which disks are complete.
    if (outcome.end != CopyEnd::Cancelled)
        FillBackupTable();
    end(message);
}

bool frmDiskBackupMaker::confirmClose()
{
    if (m_table.diskCount() > 0 && m_table.allDone())
        return true;
    const MsgResult answer = msgBox(QStringLiteral("まだバックアップファイルが完成していませんが") + kCrLf +
                                        QStringLiteral("終了してよろしいですか？") + kCrLf + kCrLf +
                                        QStringLiteral("このまま終了すると再度初めからの作業が必要です。"),
                                    MsgButtons::OKCancel, QStringLiteral("終了確認"), MsgIcon::Information, 2);
    return answer == MsgResult::OK;
}

void frmDiskBackupMaker::storeSettings()
{
    SettingsStore* store = m_input.store;
    if (!store)
        return;
    store->SetSettingValue(QStringLiteral("m_SrcRootPath"), m_SrcRootPath);
    store->SetSettingValue(QStringLiteral("m_DstRootPath"), m_DstRootPath);
    store->SetSettingValue(QStringLiteral("m_DiskFolderName"), m_DiskFolderName);
    store->SetSettingValue(QStringLiteral("m_DiskInitialNumber"),
                           QVariant::fromValue<qint16>(qint16(m_DiskInitialNumber)));
    store->SetSettingValue(QStringLiteral("m_DiskSize"), m_DiskSize);
    store->SetSettingValue(QStringLiteral("m_FolderOderNo"), QVariant::fromValue<qint16>(qint16(m_FolderOderNo)));
    store->SetSettingValue(QStringLiteral("m_IncThumbRot"), QVariant::fromValue<qint16>(qint16(m_IncThumbRot)));
}

void frmDiskBackupMaker::requestClose()
{
    if (m_closed)
        return;
    if (m_Busy) {
        // A running command is stopped first; the dialog goes when it has ended.
        if (m_closeWhenIdle || !confirmClose())
            return;
        m_closeWhenIdle = true;
        if (m_MakingTable || m_Copying)
            m_CancelRequested = true;
        return;
    }
    if (!m_closeWhenIdle && !confirmClose())
        return;
    storeSettings();
    m_closed = true;
    QDialog::done(QDialog::Accepted);
}

bool frmDiskBackupMaker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Check1Caption && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Check1->isEnabled()) {
        Check1->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDiskBackupMaker::reject()
{
    requestClose();
}

void frmDiskBackupMaker::closeEvent(QCloseEvent* event)
{
    event->ignore();
    requestClose();
}

} // namespace zv
