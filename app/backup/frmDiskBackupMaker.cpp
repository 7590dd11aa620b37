/*
 * Builds and runs the disk backup dialog: a fixed-size window laid out in twips, whose inputs are
 * loaded from and saved to the settings store, and whose grid draws the BackupTable held in
 * m_table. The constructor builds the widgets, fills them from the settings and only then connects
 * their change signals. Any change to the source root, folder name, initial number, disk size,
 * order or thumbnail box empties the table and redraws the grid; a change to the destination root
 * alone keeps it. Making the table and copying run inside a busy guard with the inputs disabled,
 * and a close asked for meanwhile only requests a cancel and is carried out once the command
 * returns.
 */
#include "app/backup/frmDiskBackupMaker.h"

#include "app/backup/backupmessages.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/busycursor.h"
#include "app/foundation/settingsstore.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/fontalias.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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

#include <array>

namespace zv {

namespace {

QRect twipsRect(double left, double top, double width, double height)
{
    // Each of the four twips values is converted on its own; every place below is given as left,
    // top, width, height in twips.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

frmDiskBackupMaker::frmDiskBackupMaker(const DiskBackupInput& input, QWidget* parent)
    : QDialog(parent), m_input(input), m_cursor(std::make_unique<BusyCursor>())
{
    setObjectName(QStringLiteral("frmDiskBackupMaker"));
    // The order matters: Form_Load needs the widgets, and connectInputs comes last so the setText
    // and setCurrentIndex calls of Form_Load do not reach EmptyTable.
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
    // The height adds the table frame's top 2400, its height 3975, a gap of 60 and the status
    // bar's 285 twips.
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
        // The buttons stand 1440 twips apart (0, 1440, 2880, 4320, 5760), each 1335 wide; their
        // index is what Command1_Click switches on: 0 make table, 1 copy, 2 stop, 3 help, 4 close.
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
        // Shrinks in half-point steps from the 9-point font and stops at 6 points even if the
        // caption is still too wide.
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
    // The boxes are, in order, the source root, the destination root, the disk folder name and the
    // initial number, as Form_Load fills them.
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new TypedLineEdit(fraFolderName);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setGeometry(texts[i]);
    }
    for (int i = 0; i < 2; ++i) {
        Command2[i] = new QPushButton(QStringLiteral("参照"), fraFolderName);
        Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[i]->setAutoDefault(false);
        // Only the two root boxes get a browse button, at their rows 240 and 720.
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
    // Editable so a disk size other than the two listed can be typed; NoInsert keeps a typed value
    // out of the list.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(twipsRect(120, 240, 1335, 300));

    fraFileSelect = new QGroupBox(QStringLiteral("含めるファイル"), this);
    fraFileSelect->setObjectName(QStringLiteral("fraFileSelect"));
    // The frame takes the height between the disk frame and the table: the caption's three
    // lines stand below the frame's title in the window's own size.
    fraFileSelect->setGeometry(twipsRect(7800, 1260, 1575, 1125));
    // The caption wraps over three lines beside the box, as in the narrow frame it must; a
    // click on it sets the box like a click on the box.
    Check1 = new QCheckBox(fraFileSelect);
    Check1->setObjectName(QStringLiteral("Check1"));
    // Check1 starts just below the frame's title line and takes the rest of the frame's height,
    // less 3 pixels.
    const int titleBottom = QFontMetrics(fraFileSelect->font()).height() + 2;
    Check1->setGeometry(twipsToPixels(120), titleBottom, twipsToPixels(1335),
                        fraFileSelect->height() - titleBottom - 3);
    // The caption is kept as the accessible name; each run of two or more spaces marks a line
    // break, which the replace below turns into a newline, giving three lines.
    Check1->setAccessibleName(QStringLiteral("サムネール、  回転/補正    画像"));
    Check1Caption = new QLabel(
        Check1->accessibleName().replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral("\n")), Check1);
    Check1Caption->setObjectName(QStringLiteral("Check1Caption"));
    Check1Caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption starts 6 pixels past the indicator's width so the indicator stays visible and
    // clickable.
    const int indicator = Check1->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    Check1Caption->setGeometry(indicator, 0, Check1->width() - indicator, Check1->height());
    QFont captionFont = Check1Caption->font();
    const auto captionFits = [&] {
        const QFontMetrics m(captionFont);
        const QSize size = m.size(0, Check1Caption->text());
        return size.width() <= Check1Caption->width() && size.height() <= Check1Caption->height();
    };
    // Shrinks in half-point steps until all three lines fit both the width and the height,
    // stopping at 6 points.
    while (!captionFits() && captionFont.pointSizeF() > 6)
        captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    Check1Caption->setFont(captionFont);
    // The label lies over the check box, so its clicks are caught in eventFilter and passed on as
    // a click on Check1.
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
    // Placed by hand along the bottom 285 twips of the fixed-size window.
    StatusBar1->setGeometry(0, height() - twipsToPixels(285), width(), twipsToPixels(285));
    // The three panels stretch 1:3:1; setPanel and panelText number them from 1.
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
    // Without a store the members keep their initial values and the boxes show those.
    if (store) {
        m_SrcRootPath = store->GetSettingValue(QStringLiteral("m_SrcRootPath"), QString()).toString();
        m_DstRootPath = store->GetSettingValue(QStringLiteral("m_DstRootPath"), QString()).toString();
        m_DiskFolderName = store->GetSettingValue(QStringLiteral("m_DiskFolderName"), QString()).toString();
        m_DiskInitialNumber = store->GetSettingValue(QStringLiteral("m_DiskInitialNumber"), qint16(1)).toInt();
        m_DiskSize = store->GetSettingValue(QStringLiteral("m_DiskSize"), 0.0).toDouble();
        // A stored order outside 0..3 is clamped so Combo2's index stays valid; 7 becomes 3, the
        // size order.
        m_FolderOderNo = std::clamp(store->GetSettingValue(QStringLiteral("m_FolderOderNo"), qint16(3)).toInt(), 0, 3);
        // Any stored value other than 1 turns the thumbnail option off.
        m_IncThumbRot = store->GetSettingValue(QStringLiteral("m_IncThumbRot"), qint16(1)).toInt() == 1 ? 1 : 0;
    }
    Text1[0]->setText(m_SrcRootPath);
    Text1[1]->setText(m_DstRootPath);
    Text1[2]->setText(m_DiskFolderName);
    Text1[3]->setText(QString::number(m_DiskInitialNumber));
    Combo1->addItems({QStringLiteral("650"), QStringLiteral("4700")});
    // A size of 0 selects the first item, 650; any other size is shown as typed with up to 15
    // significant digits, so 4482.5 comes back as 4482.5.
    if (m_DiskSize != 0)
        Combo1->setEditText(QString::number(m_DiskSize, 'g', 15));
    else
        Combo1->setCurrentIndex(0);
    Combo2->addItems(
        {QStringLiteral("日付順"), QStringLiteral("ﾌｫﾙﾀﾞ名順"), QStringLiteral("枚数順"), QStringLiteral("サイズ順")});
    Combo2->setCurrentIndex(m_FolderOderNo);
    Check1->setChecked(m_IncThumbRot == 1);
    // m_table is still empty here, so the grid shows only the caption row, the separator row and a
    // total of 0 albums.
    FillBackupTable();
    m_HelpText = buildHelpText();
    // Centred on the primary screen; without one the window stays where Qt placed it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frmDiskBackupMaker::connectInputs()
{
    // The two roots and the folder name are kept in the settings file, in CP932: a character
    // it cannot hold is left out as it is typed (the box shows what is kept, with a note), a
    // picked folder it cannot hold is refused.
    const std::array<QString, 3> names{QStringLiteral("元のルートフォルダ"), QStringLiteral("作成するルートフォルダ"),
                                       QStringLiteral("フォルダ名")};
    for (int i : {0, 1, 2}) {
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i, name = names[size_t(i)]] {
            AcceptTypedText(Text1[i], name, TypedKind::FileName, QStringLiteral("ディスクバックアップメーカー"));
            // The destination root is not part of the plan, so it alone leaves the table as it is.
            if (i != 1)
                EmptyTable();
        });
    }
    connect(Text1[3], &QLineEdit::textChanged, this, [this] { EmptyTable(); });
    // Both a typed size and a size picked from the list empty the table.
    connect(Combo1, &QComboBox::editTextChanged, this, [this] { EmptyTable(); });
    connect(Combo1, &QComboBox::activated, this, [this] { EmptyTable(); });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { EmptyTable(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { EmptyTable(); });
}

QString frmDiskBackupMaker::panelText(int panel) const
{
    // Panels are numbered 1 to 3; any other number reads as empty text, while setPanel expects 1
    // to 3 without checking.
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
    // A caption row, one row per disk, a separator row and a total row: 3 disks give 6 rows.
    g.setRows(disks + 3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    // Widths in twips; column 4's width is also the room albumNamesText may fill.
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
    // Pixel advances are turned into twips so they compare with the twips width of column 4.
    const auto textWidth = [&](const QString& text) { return pixelsToTwips(metrics.horizontalAdvance(text)); };
    for (int d = 0; d < disks; ++d) {
        const int first = m_table.m_DiskFirst[d];
        const int end = m_table.diskEnd(d);
        QStringList names;
        for (int k = first; k < end; ++k)
            names.append(GetLastFolderName(m_table.m_Albums[k].FolderPath));
        g.setTextMatrix(d + 1, 0, QString::number(d + 1));
        g.setTextMatrix(d + 1, 1, m_table.m_DiskNames[d]);
        // The first album is shown 1-based and the count is diskEnd minus first: first 4 and end 9
        // show 5 and 5.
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
    // The total is m_TotalBytes, which leaves out a disk that a stopped allocation did not close.
    g.setTextMatrix(disks + 2, 5, megabytesText(m_table.m_TotalBytes));
    g.setUpdatesEnabled(true);
    g.viewport()->update();
}

void frmDiskBackupMaker::Command1_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
        // The stop button is handled while MakeBackupTable or StartBackupCopy runs, so clicks can
        // arrive during them; m_Busy turns away a second start.
        if (m_Busy)
            return;
        m_Busy = true;
        setInputsEnabled(false);
        if (index == 0) {
            m_MakingTable = true;
            // Panel 1 is cleared before a new table is made.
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
        // A close asked for during the command, already confirmed in requestClose, is carried out
        // here after the inputs are enabled again, saving the settings first.
        if (m_closeWhenIdle) {
            storeSettings();
            m_closed = true;
            QDialog::done(QDialog::Accepted);
        }
        return;
    case 2:
        // Stop only raises the flag for the running command to notice; outside a command the click
        // does nothing.
        if (m_MakingTable || m_Copying)
            m_CancelRequested = true;
        return;
    case 3:
        if (m_Busy)
            return;
        m_Busy = true;
        msgBox(m_HelpText, MsgButtons::OK, windowTitle());
        m_Busy = false;
        // A close asked for while the help box was open is carried out once it is dismissed.
        if (m_closeWhenIdle)
            requestClose();
        return;
    case 4:
        // While busy the button is ignored; the window's own close and Escape go through
        // requestClose, which handles the busy case.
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
    // When m_chooseFolder is set it picks the folder instead of frmDirSelectBox; the last argument
    // allows making a new folder, only for the destination.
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
    // A cancelled choice gives an empty folder and changes nothing.
    if (folder.isEmpty())
        return;
    // A picked folder the settings file cannot hold is refused as a whole, unlike a typed one,
    // which loses only the characters it cannot hold.
    if (!StorableTypedText(source ? QStringLiteral("元のルートフォルダ") : QStringLiteral("作成するルートフォルダ"),
                           folder, TypedKind::FileName, QStringLiteral("ディスクバックアップメーカー")))
        return;
    if (source) {
        m_SrcRootPath = folder;
        // setText fires textChanged, so a new source root also empties the table through
        // connectInputs.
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

bool frmDiskBackupMaker::confirmClose()
{
    // The end of the program never waits on a question (the stopped copy wrote its record).
    if (m_programEnding || (m_table.diskCount() > 0 && m_table.allDone()))
        return true;
    // Reached when the table is empty or has a disk not yet copied; only OK lets the dialog close.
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
    // Integers are stored as 16-bit values, matching the qint16 defaults Form_Load reads them
    // with.
    store->SetSettingValue(QStringLiteral("m_DiskInitialNumber"),
                           QVariant::fromValue<qint16>(qint16(m_DiskInitialNumber)));
    store->SetSettingValue(QStringLiteral("m_DiskSize"), m_DiskSize);
    store->SetSettingValue(QStringLiteral("m_FolderOderNo"), QVariant::fromValue<qint16>(qint16(m_FolderOderNo)));
    store->SetSettingValue(QStringLiteral("m_IncThumbRot"), QVariant::fromValue<qint16>(qint16(m_IncThumbRot)));
    saveSettingsNow(*store);
}

void frmDiskBackupMaker::requestClose()
{
    // After done() has run once, further requests do nothing.
    if (m_closed)
        return;
    if (m_Busy) {
        // A running command is stopped first; the dialog goes when it has ended.
        if (m_closeWhenIdle || !confirmClose())
            return;
        // The confirmation is given once; the close waits for Command1_Click to finish the command
        // and check m_closeWhenIdle.
        m_closeWhenIdle = true;
        if (m_MakingTable || m_Copying)
            m_CancelRequested = true;
        return;
    }
    // m_closeWhenIdle means the user already confirmed, so there is no second question.
    if (!m_closeWhenIdle && !confirmClose())
        return;
    storeSettings();
    m_closed = true;
    QDialog::done(QDialog::Accepted);
}

bool frmDiskBackupMaker::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the caption while Check1 is enabled acts, so a disabled frame
    // also blocks the caption; returning true keeps the label from handling it.
    if (watched == Check1Caption && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Check1->isEnabled()) {
        Check1->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDiskBackupMaker::reject()
{
    // Escape takes the same path as the close button, with its confirmation and its wait for a
    // running command.
    requestClose();
}

void frmDiskBackupMaker::closeEvent(QCloseEvent* event)
{
    // The event is always ignored; the window closes only through the done() in requestClose, so a
    // refused or deferred close leaves it open.
    event->ignore();
    requestClose();
}

} // namespace zv
