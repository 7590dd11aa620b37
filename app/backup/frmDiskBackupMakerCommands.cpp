// The two long commands of the disk backup dialog: making the table ("配置表作成") and
// copying it ("コピー開始"), with their input checks, progress and stop.
#include "app/backup/frmDiskBackupMaker.h"

#include "app/backup/backupcopy.h"
#include "app/backup/backupmessages.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/busycursor.h"
#include "app/foundation/folderlisting.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <algorithm>

namespace zv {

namespace {

const QString kParamTitle = QStringLiteral("パラメータ決定");

} // namespace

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
    if (name.startsWith(QLatin1Char('.')))
        return fail(dotFolderNameText());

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

    // Without a stock table no album is kept in the stock; only a table that is there but
    // cannot be read is worth a word.
    m_stock.rootFolder = m_input.StockRootFolder;
    if (!m_stock.read() && m_stock.exists())
        msgBox(QStringLiteral("ストック情報が開けませんでした。"), MsgButtons::OK);

    const BackupScanner scanner(m_input.types, m_stock);
    QList<BackupAlbum> mismatches;
    QStringList leftOut;
    if (!scanSourceAlbums(scanner, mismatches, leftOut)) {
        m_table.clear();
        FillBackupTable();
        endTableWork();
        return;
    }
    if (!mismatches.isEmpty()) {
        m_table.clear();
        FillBackupTable();
        endTableWork();
        explain(kParamTitle, mismatchText(mismatches));
        return;
    }
    setPanel(3, QString());
    sortAndAllocateAlbums(scanner);
    FillBackupTable();
    endTableWork();
    if (!leftOut.isEmpty())
        explain(kParamTitle, leftOutText(leftOut));
}

void frmDiskBackupMaker::endTableWork()
{
    ProgressBar1->hide();
    setPanel(3, QString());
    m_cursor->set(false);
}

// Checks every folder below the source root: albums and picture folders join the table,
// the first five mismatches and the folders left out are gathered. False when the user
// stopped the scan.
bool frmDiskBackupMaker::scanSourceAlbums(const BackupScanner& scanner, QList<BackupAlbum>& mismatches,
                                          QStringList& leftOut)
{
    QStringList folders;
    ListSubFolders(m_SrcRootPath, folders);
    const int n = int(folders.size());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < n; ++i) {
        showProgress(double(i) * 0.8 / n);
        setPanel(1, QStringLiteral("%1/%2").arg(i + 1).arg(n));
        BackupAlbum record;
        bool left = false;
        const AlbumCheck result = scanner.CheckBackupAlbum(folders[i], record, left);
        if (!letEventsRun())
            return false;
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
    return true;
}

// Puts the albums in the chosen order, then shares them out over the disks.
void frmDiskBackupMaker::sortAndAllocateAlbums(const BackupScanner& scanner)
{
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
        // A refused copy leaves no text of an earlier run standing as if it were this one's.
        if (!check.message.isEmpty())
            setPanel(2, QStringLiteral("コピーできませんでした。"));
        end(check.message);
        return;
    }

    m_CancelRequested = false;
    setPanel(2, QString());
    showProgress(0);
    m_table.clearDone();
    FillBackupTable();
    MSFlexGrid1->repaint();
    QElapsedTimer clock;
    clock.start();
    const int albums = m_table.albumCount();
    CopyHooks hooks;
    hooks.events = [this] { return letEventsRun(); };
    // The bar counts the albums done and the part of the current one: it reaches the end
    // with the last album, and moves with the pictures of a large one.
    int current = 0;
    hooks.albumStarted = [&](int j) {
        current = j;
        showProgress(double(j - 1) / std::max(1, albums));
        setPanel(1, QStringLiteral("%1/%2").arg(j).arg(albums));
        if (j > 10)
            setPanel(3, copyRemainingText(double(albums - j) / j * (double(clock.elapsed()) / 1000.0)));
    };
    hooks.picturesCopied = [&](int done, int count) {
        showProgress((current - 1 + double(done) / std::max(1, count)) / std::max(1, albums));
    };
    const CopyOutcome outcome = copyBackupTable(m_table, {m_DstRootPath, m_IncThumbRot == 1, m_DiskSize}, hooks);
    // The program's end stopped the copy: its window closes without a question.
    m_programEnding = outcome.programEnding;
    QString message = outcome.message;
    if (outcome.end == CopyEnd::Completed && m_table.allDone()) {
        setPanel(2, QStringLiteral("全てのコピーが完成しました(所要時間 : ") +
                        elapsedText(double(clock.elapsed()) / 1000.0) + QStringLiteral("[時:分:秒])"));
        setPanel(3, QString());
    } else if (outcome.end == CopyEnd::Cancelled) {
        setPanel(2, QStringLiteral("コピーを中止しました。"));
    } else if (outcome.end == CopyEnd::Failed) {
        setPanel(2, QStringLiteral("コピーできませんでした。"));
    }
    if (outcome.end == CopyEnd::Completed)
        message = copyNotesText(outcome.renamedAlbums, outcome.oversizedDisks);
    // After a stop the table keeps showing what it showed; after the end or a failure it
    // shows which disks are complete.
    if (outcome.end != CopyEnd::Cancelled)
        FillBackupTable();
    end(message);
}

} // namespace zv
