/*
 * Shows the properties of the file system that holds a path and lets the user propose a new volume
 * label. The constructor places every control at a fixed position in twips. load() fills the
 * values once, from setVisible on the first show, using facts given through setDriveFacts or else
 * DriveFacts::read of PathName. load passes the work to showVolume, showSizes and showUsageBar,
 * with number texts and bar geometry computed by DrvPropertyRules. okClicked only checks and
 * confirms a label: it records it in m_volumeLabel and clears m_changeVolumeLabel, and the label
 * itself is not applied here.
 */
#include "app/dialogs/frmDrvProperty.h"

#include "app/dialogs/drvpropertyrules.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "platform/prompt/prompt.h"
#include "platform/text/textcompare.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>

namespace zv {

namespace {

// With a width the label gets a fixed geometry in twips. With width 0 it takes its text's natural
// size and only its position is set, so height is then ignored.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width = 0,
              int height = 255, Qt::Alignment align = Qt::AlignLeft)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    if (width > 0)
        l->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    else {
        l->adjustSize();
        l->move(twipsToPixels(left), twipsToPixels(top));
    }
    return l;
}

// Solid colour comes from the Window palette role plus auto-fill; used for the legend swatches and
// both bar segments.
QFrame* filled(QWidget* parent, const QString& name, const QColor& colour)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour);
    f->setPalette(p);
    return f;
}

// A sunken horizontal rule 3 pixels tall, moved up 1 pixel so it centres on y, spanning 240 to
// 5760 twips.
void line(QWidget* parent, const char* name, int y)
{
    auto* l = new QFrame(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    l->setGeometry(twipsToPixels(240), twipsToPixels(y) - 1, twipsToPixels(5760) - twipsToPixels(240), 3);
}

} // namespace

DriveFacts DriveFacts::read(const QString& path)
{
    DriveFacts facts;
    const DriveResult drive = drives().drive(path);
    facts.info = drive.info;
    // When the drive service gives no root, the path itself is handed to QStorageInfo.
    const QStorageInfo storage(drive.info.root.isEmpty() ? path : drive.info.root);
    // QStorageInfo returns -1 for an invalid volume; clamping keeps the sizes at 0 or above.
    facts.totalSize = std::max<qint64>(0, storage.bytesTotal());
    facts.freeSpace = std::max<qint64>(0, storage.bytesFree());
    return facts;
}

frmDrvProperty::frmDrvProperty(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDrvProperty"));
    setWindowTitle(QStringLiteral("DrvProperty"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Fixed size: unlike the folder chooser there is no relayout, so all positions stay as placed
    // here.
    setFixedSize(twipsToPixels(6045), twipsToPixels(4620));

    picIcon = label(this, QStringLiteral("picIcon"), QString(), 240, 240, 615, 615);
    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("ボリウムラベル　(半角１１文字以内)"), 840, 240);
    Text1 = new TypedLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The caption is wider in this platform's font than the design allowed; the box
    // starts after it and keeps its right edge.
    const int textLeft = std::max(twipsToPixels(3600), Label1->geometry().right() + 6);
    // The width is derived so the right edge stays at 3600 + 2175 twips wherever the left edge
    // ends up; the height is 270 twips plus 4 pixels.
    Text1->setGeometry(textLeft, twipsToPixels(240), twipsToPixels(3600 + 2175) - textLeft, twipsToPixels(270) + 4);
    Label9 =
        label(this, QStringLiteral("Label9"), QStringLiteral("シリアル番号"), 2520, 600, 1020, 255, Qt::AlignRight);
    Label8 = label(this, QStringLiteral("Label8"), QString(), 3600, 600, 2175, 255, Qt::AlignHCenter);
    line(this, "Line1", 960);
    label(this, QStringLiteral("Label2"), QStringLiteral("種類 : "), 240, 1080);
    lblDrvDescription = label(this, QStringLiteral("lblDrvDescription"), QString(), 2040, 1080, 3720);
    label(this, QStringLiteral("Label3"), QStringLiteral("ファイルシステム : "), 240, 1440);
    lblFileSystem = label(this, QStringLiteral("lblFileSystem"), QString(), 2040, 1440, 3720);
    line(this, "Line2", 1800);

    QFrame* legendUsed = filled(this, QStringLiteral("Label6"), QColor(0, 0, 255));
    legendUsed->setGeometry(twipsToPixels(240), twipsToPixels(1920), twipsToPixels(255), twipsToPixels(195));
    label(this, QStringLiteral("Label7"), QStringLiteral("使用領域 : "), 720, 1920);
    lblUsedSize = label(this, QStringLiteral("lblUsedSize"), QString(), 1800, 1920, 2160, 255, Qt::AlignRight);
    lblUsedSize2 = label(this, QStringLiteral("lblUsedSize2"), QString(), 4080, 1920, 1680, 255, Qt::AlignRight);
    QFrame* legendFree = filled(this, QStringLiteral("Label10"), QColor(255, 0, 255));
    legendFree->setGeometry(twipsToPixels(240), twipsToPixels(2280), twipsToPixels(255), twipsToPixels(195));
    label(this, QStringLiteral("Label11"), QStringLiteral("空き領域 : "), 720, 2280);
    lblFreeSpace = label(this, QStringLiteral("lblFreeSpace"), QString(), 1800, 2280, 2160, 255, Qt::AlignRight);
    lblFreeSpace2 = label(this, QStringLiteral("lblFreeSpace2"), QString(), 4080, 2280, 1680, 255, Qt::AlignRight);
    line(this, "Line3", 2640);
    label(this, QStringLiteral("Label14"), QStringLiteral("容量 : "), 720, 2760);
    lblTotalSize = label(this, QStringLiteral("lblTotalSize"), QString(), 1800, 2760, 2160, 255, Qt::AlignRight);
    lblTotalSize2 = label(this, QStringLiteral("lblTotalSize2"), QString(), 4080, 2760, 1680, 255, Qt::AlignRight);

    // The percentage label's text and x position are set later by showUsageBar.
    Label4[0] = label(this, QStringLiteral("Label4(0)"), QStringLiteral("0"), 240 + 120, 3120);
    Label4[1] = label(this, QStringLiteral("Label4(1)"), QString(), 2880, 3120, 600);
    Label4[2] = label(this, QStringLiteral("Label4(2)"), QStringLiteral("100%"), 5460, 3120);
    // The "100%" label is right-aligned to 360 + 5295 twips by moving it once its natural width is
    // known.
    Label4[2]->move(twipsToPixels(360 + 5295) - Label4[2]->width(), Label4[2]->y());
    // Both bar segments get their geometry in showUsageBar.
    Shape1[0] = filled(this, QStringLiteral("Shape1(0)"), QColor(0, 0, 255));
    Shape1[1] = filled(this, QStringLiteral("Shape1(1)"), QColor(255, 0, 255));
    lblDrvName = label(this, QStringLiteral("lblDrvName"), QString(), 1560, 3720, 2775, 255, Qt::AlignHCenter);
    Label5 = label(this, QStringLiteral("Label5"), QStringLiteral("空き"), 4080, 3720);
    line(this, "Line4", 4080);

    const QString captions[3] = {QStringLiteral("OK"), QStringLiteral("キャンセル"), QStringLiteral("ヘルプ")};
    const int lefts[3] = {1560, 3000, 4440};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        Command1[i]->setGeometry(twipsToPixels(lefts[i]), twipsToPixels(4200), twipsToPixels(1335), twipsToPixels(300));
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmDrvProperty::okClicked);
    // Enter in the label box does the same as OK.
    connect(Text1, &QLineEdit::returnPressed, this, &frmDrvProperty::okClicked);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this,
            [this] { msgBox(m_helpText, MsgButtons::OK, QStringLiteral("ドライブのプロパティ")); });
}

void frmDrvProperty::setVisible(bool visible)
{
    if (visible && !m_loaded)
        load();
    QDialog::setVisible(visible);
}

void frmDrvProperty::load()
{
    m_loaded = true;
    // Facts given through setDriveFacts take the place of reading the drive.
    const DriveFacts facts = m_facts ? *m_facts : DriveFacts::read(m_pathName);
    const DriveInfo& d = facts.info;
    // Clamped to 0 for the case where free space exceeds the total, such as a failed read giving a
    // total of 0.
    const qint64 used = std::max<qint64>(0, facts.totalSize - facts.freeSpace);

    // showVolume sets m_changeVolumeLabel to false; the end of load sets it back to true, and only
    // a confirmed label in okClicked clears it again.
    showVolume(d);
    // The drive letter of the caption is the mount point here.
    const QString kind = DrvPropertyRules::DriveKindText(d.type);
    lblDrvDescription->setText(kind);
    QString caption = kind + QStringLiteral(" (") + d.root + QStringLiteral(")のプロパティ");
    lblFileSystem->setText(d.fileSystem);
    showSizes(used, facts.freeSpace, facts.totalSize);
    lblDrvName->setText(QStringLiteral("ドライブ ") + d.root);
    showUsageBar(used, facts.totalSize);

    // Without the allowance Cancel is hidden, OK moves to Cancel's spot at 3000 twips, and the
    // label box is disabled.
    if (m_allowChange) {
        caption += QStringLiteral("  ボリウムラベル変更");
        Text1->setEnabled(true);
    } else {
        Command1[1]->hide();
        Command1[0]->move(twipsToPixels(3000), Command1[0]->y());
        Text1->setEnabled(false);
    }
    m_helpText = DrvPropertyRules::helpText(m_allowChange);
    setWindowTitle(caption);
    // True means no new label was confirmed; a plain OK, Cancel or close all leave it true.
    m_changeVolumeLabel = true;
}

void frmDrvProperty::showVolume(const DriveInfo& d)
{
    m_volumeLabel = d.volumeName;
    Text1->setText(d.volumeName);
    m_changeVolumeLabel = false;

    QFileIconProvider icons;
    picIcon->setPixmap(icons.icon(QAbstractFileIconProvider::Drive).pixmap(32, 32));
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // A fixed disk shows no serial number; its label row moves down.
    const bool fixed = d.type == DriveType::Fixed;
    // For a fixed disk the label row drops from 240 to 360 twips into the space the hidden
    // serial-number row leaves.
    const int labelTop = twipsToPixels(fixed ? 360 : 240);
    Label1->move(Label1->x(), labelTop);
    Text1->move(Text1->x(), labelTop);
    Label8->setVisible(!fixed);
    Label9->setVisible(!fixed);
    // The serial number text is set even when its labels are hidden.
    Label8->setText(QString::number(d.serialNumber));
}

void frmDrvProperty::showSizes(qint64 used, qint64 freeSpace, qint64 totalSize)
{
    // Each size is shown twice, through byteCountText and through FormatDriveSize.
    lblUsedSize->setText(DrvPropertyRules::byteCountText(used));
    lblFreeSpace->setText(DrvPropertyRules::byteCountText(freeSpace));
    lblTotalSize->setText(DrvPropertyRules::byteCountText(totalSize));
    lblUsedSize2->setText(DrvPropertyRules::FormatDriveSize(double(used)));
    lblFreeSpace2->setText(DrvPropertyRules::FormatDriveSize(double(freeSpace)));
    lblTotalSize2->setText(DrvPropertyRules::FormatDriveSize(double(totalSize)));
}

void frmDrvProperty::showUsageBar(qint64 used, qint64 totalSize)
{
    // usageBar gives freeLeft, the boundary in twips. The used segment runs from kLeft to it and
    // the free segment from it to kLeft + kLength. Both segments use the same converted usedRight,
    // so they meet with no gap or overlap.
    const DrvPropertyRules::Bar bar = DrvPropertyRules::usageBar(used, totalSize);
    const int barLeft = twipsToPixels(DrvPropertyRules::Bar::kLeft);
    const int barTop = twipsToPixels(3360);
    const int barHeight = twipsToPixels(255);
    const int barRight = twipsToPixels(DrvPropertyRules::Bar::kLeft + DrvPropertyRules::Bar::kLength);
    const int usedRight = twipsToPixels(bar.freeLeft);
    Shape1[0]->setGeometry(barLeft, barTop, usedRight - barLeft, barHeight);
    Shape1[1]->setGeometry(usedRight, barTop, barRight - usedRight, barHeight);
    // usageBar decides which end labels show, the percentage text and its place, and whether the
    // "空き" label shows.
    Label4[0]->setVisible(bar.zeroShown);
    Label4[2]->setVisible(bar.hundredShown);
    Label4[1]->setText(bar.percentText);
    Label4[1]->move(twipsToPixels(bar.percentLeft), Label4[1]->y());
    Label5->move(twipsToPixels(bar.freeLabelLeft), Label5->y());
    Label5->setVisible(bar.freeLabelShown);
}

void frmDrvProperty::okClicked()
{
    const QString typed = Text1->text();
    // A label differing only in letter case counts as unchanged and closes without asking; so does
    // any OK when changes are not allowed.
    if (!m_allowChange || equalsIgnoreCase(typed, m_volumeLabel)) {
        accept();
        return;
    }
    // A non-empty message means the label is too long; the dialog stays open so it can be
    // corrected.
    const QString tooLong = DrvPropertyRules::labelTooLongMessage(typed);
    if (!tooLong.isEmpty()) {
        msgBox(tooLong, MsgButtons::OK, QStringLiteral("ボリウムラベルの変更"));
        return;
    }
    // Anything but OK in the confirmation leaves the dialog open with the typed label.
    if (msgBox(DrvPropertyRules::labelConfirmation(m_volumeLabel, typed), MsgButtons::OKCancel,
               QStringLiteral("ボリウムラベル変更"), MsgIcon::Information, 2) != MsgResult::OK)
        return;
    // Clearing m_changeVolumeLabel tells the caller that the label now in VolumeLabel was
    // confirmed.
    m_volumeLabel = typed;
    m_changeVolumeLabel = false;
    accept();
}

} // namespace zv
