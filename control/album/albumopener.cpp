#include "control/album/albumopener.h"

#include "control/album/albumfolderprobe.h"
#include "control/album/openmessages.h"
#include "control/album/progressshare.h"
#include "control/album/stockinfomover.h"
#include "control/base/controlsetup.h"
#include "control/base/derivednames.h"
#include "control/base/infofileaccess.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/stocksizemeter.h"
#include "control/stock/shellops.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockrows.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"

#include <QStringList>

namespace orvi {

namespace {

bool sameTextIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

constexpr int kDirHidden = zv::Attr::Directory | zv::Attr::Hidden;

// Fixed names are matched ignoring case on disk: an album written elsewhere may hold
// "SFOLDER". The path of the entry as it is spelled there, or with the fixed name.
QString onDisk(const QString& folder, const QString& name, int mask)
{
    const QString spelled = SafeDir(childPath(folder, name), mask);
    return childPath(folder, sameTextIgnoringCase(spelled, name) ? spelled : name);
}

bool found(const QString& path, int mask)
{
    return !SafeDir(path, mask).isEmpty();
}

// The bar while the open reads the folder, before the synchronisation starts it again from 0:
// the listing of the album folder fills the first half, the reading of the pictures' headers
// to count them the rest.
constexpr int kListedShare = 50;

} // namespace

AlbumOpener::AlbumOpener(ControlState& state, OpenServices& services, ProgressReporter& progress)
    : m_state(state), m_services(services), m_progress(progress)
{
}

QString AlbumOpener::albumFolderOf(const QString& folderName)
{
    QString path = folderName;
    const qsizetype nul = path.indexOf(QChar(u'\0'));
    if (nul >= 0)
        path.truncate(nul);
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return QString();
    const int attributes = zv::fileAttributes(path);
    if (attributes < 0)
        return QString();
    if (attributes & zv::Attr::Directory)
        return path;
    return NormalizeFolderPath(path);
}

bool AlbumOpener::insideDocuments(const QString& albumFolder, const QString& myDocumentFolder)
{
    const QString& d = myDocumentFolder;
    if (albumFolder.size() > d.size())
        return albumFolder.startsWith(d + QLatin1Char('/'));
    return albumFolder == d;
}

AlbumOpener::ModeDecision AlbumOpener::decideOpenMode(const ModeFacts& f)
{
    if (f.bMode == kBModeAlbumFolder) {
        if (f.nonStockOpenMode)
            return ModeDecision::TemporaryNonStock;
        if (f.tempMode)
            return ModeDecision::Temporary;
        if (f.readOnlyMode)
            return ModeDecision::ReadOnly;
        if (!f.hasRow && f.matchSpace)
            return ModeDecision::Writable;
        if (!f.hasRow || !f.picInfoAfiBeeing || !f.matchSpace)
            return ModeDecision::Temporary;
        return ModeDecision::CompareWithStock;
    }
    if (f.bMode == kBModeStock) {
        if (f.nonStockOpenMode)
            return ModeDecision::TemporaryNonStock;
        if (f.readOnlyMode)
            return ModeDecision::ReadOnly;
        if (!f.hasRow && f.writableDisk && f.picInfoAfiBeeing)
            return ModeDecision::Writable;
        if (!f.hasRow && f.unidentifiableDisk)
            return f.silent || f.rightsDenied ? ModeDecision::TemporaryNonStock : ModeDecision::AskNewAlbum;
        if (!f.hasRow || !f.picInfoAfiBeeing || !f.writableDisk)
            return ModeDecision::Temporary;
        return ModeDecision::CompareWithStock;
    }
    return ModeDecision::Undecided;
}

AlbumOpener::Outcome AlbumOpener::open(const Request& request)
{
    // An open that ends without the synchronisation leaves the bar as it found it.
    const int barAtStart = m_progress.progressValue();
    m_synced = false;
    QString folder;
    Step step = checkFolder(request, folder);
    if (step == Step::Go)
        step = identifyFolder(request, folder);
    if (step != Step::Go)
        return Outcome::Error;
    // The readers fill only the records they find: the rest must not be a former album's
    // (a folder without information would otherwise take the last album's title and comment).
    m_state.Album = AlbumInfo{};
    m_state.Pictures.fill(PictureInfo{});
    m_state.InvDispFile.fill(false);
    const bool rightsDenied = applyRights(folder);

    Request req = request;
    keepOutOfStockWhereNeeded(req, folder);
    bool bothSides = false;
    step = chooseMode(req, rightsDenied, bothSides);
    if (step == Step::Go)
        step = readInformation(req, bothSides);
    if (step == Step::Go)
        step = finish(req);
    // An open without the synchronisation (read-only) counts the picture files here; a failed
    // open leaves nothing to count.
    if (step != Step::Go)
        m_state.PicFilesUncounted.clear();
    if (!m_state.PicFilesUncounted.isEmpty()) {
        const ProgressShare share = shareUpTo(100, m_state.PicFilesUncounted.size());
        m_state.PicNoInFolder =
            int16_t(std::min(m_services.countRightPicFiles(m_state, m_state.PicFilesUncounted), 32767));
        m_state.PicFilesUncounted.clear();
    }
    if (!m_synced)
        m_progress.setProgressValue(barAtStart);

    switch (step) {
    case Step::Go:
        return Outcome::Opened;
    case Step::Error:
        return Outcome::Error;
    case Step::Quiet:
        break;
    }
    return Outcome::Quiet;
}

AlbumOpener::Step AlbumOpener::checkFolder(const Request& request, QString& folder)
{
    ControlState& s = m_state;
    if (request.FolderName.isEmpty())
        return Step::Error;
    if (s.AlbOpened)
        return fail(OpenMessages::albumAlreadyOpen());

    // A missing folder is reported, never replaced by its parent; a hidden one is not
    // an album.
    folder = albumFolderOf(request.FolderName);
    if (folder.isEmpty() || !found(folder, kMaskSystemFolders)) {
        QString shown = request.FolderName;
        const qsizetype nul = shown.indexOf(QChar(u'\0'));
        if (nul >= 0)
            shown.truncate(nul);
        return fail(OpenMessages::folderNotFound(folder.isEmpty() ? shown : folder));
    }
    return Step::Go;
}

AlbumOpener::Step AlbumOpener::identifyFolder(const Request& request, const QString& folder)
{
    ControlState& s = m_state;
    s.OpenAlbFolder = folder;
    s.AlbumDrive = std::make_shared<const zv::FolderOnItsDrive>(folder);
    s.RenameAbleFolder = request.RenameAbleFolder;
    s.NonStockOpen = false;
    s.MatchSpace = AlbumFolderProbe::HasRoomForAlbumInfo(s, m_services, folder, s.WritableDisk);
    s.PicInfoAfiBeeing = AlbumFolderProbe::IsAlbumFolder(folder);
    s.StockNo = m_services.findStockEntry(s, folder);
    if (s.StockNo == -1)
        s.StockNo = m_services.migrateOldStockEntry(s, folder);
    const std::optional<int16_t> driveType = m_services.getFolderDriveInfo(s, folder);
    if (!driveType)
        return fail(QStringLiteral("ドライブを読み出せません。\r\n") + folder);
    s.DriveType = *driveType;
    return Step::Go;
}

bool AlbumOpener::applyRights(const QString& folder)
{
    ControlState& s = m_state;
    if (!s.LimitOfRightsUser || insideDocuments(folder, s.MyDocumentFolder))
        return false;
    s.NonStockOpen = true;
    s.MatchSpace = false;
    s.WritableDisk = false;
    return true;
}

void AlbumOpener::keepOutOfStockWhereNeeded(Request& req, const QString& folder)
{
    ControlState& s = m_state;
    // While the folder cannot hold more pictures than an album can, the exact count does not
    // decide the open: the files are read later, where the synchronisation reads them anyway.
    QStringList candidates;
    {
        const ProgressShare share = shareUpTo(kListedShare, ProgressShare::entriesOf(folder));
        candidates = AlbumFolderProbe::PictureFileCandidates(s, folder);
    }
    if (candidates.size() <= kMaxPictures) {
        s.PicNoInFolder = int16_t(candidates.size());
        s.PicFilesUncounted = candidates;
    } else {
        const ProgressShare share = shareUpTo(100, candidates.size());
        s.PicNoInFolder = int16_t(std::min(m_services.countRightPicFiles(s, candidates), 32767));
        s.PicFilesUncounted.clear();
    }
    if (s.PicNoInFolder > kMaxPictures) {
        req.NonStockOpenMode = true;
        s.NonStockOpen = true;
    }
    s.InfoMismatchOpen = false;

    if ((s.B_Mode == kBModeAlbumFolder || s.B_Mode == kBModeStock) && !s.NonStockOpen && !req.NonStockOpenMode &&
        keepsInformationInStock(req) && !stockCanHoldAlbum()) {
        if (!req.Silent)
            zv::msgBox(OpenMessages::unstorableFolderText(folder), zv::MsgButtons::OK, OpenMessages::kTitleAlbumOpen,
                       zv::MsgIcon::Information);
        req.NonStockOpenMode = true;
        s.NonStockOpen = true;
    }
}

AlbumOpener::Step AlbumOpener::readInformation(const Request& req, bool bothSides)
{
    m_state.TempReadOnly = false;
    if (m_state.AlbOpenMode == kModeWritable)
        return readWritable(bothSides);
    if (m_state.AlbOpenMode == kModeTemporary)
        return readTemporary(req, bothSides);
    return readReadOnly(req);
}

// The stock table holds paths and labels in CP932 only; a row it cannot hold would be
// written blank and the information kept under it lost after a restart.
bool AlbumOpener::stockCanHoldAlbum() const
{
    StockEntry row;
    row.FolderName = m_state.OpenAlbFolder;
    row.VolumeName = m_state.VolumeName;
    return StockInfoFile::rowStorable(row);
}

// Every open but one in place (A mode, writable with room, no stock row) or read-only
// may keep the album's information in a stock folder.
bool AlbumOpener::keepsInformationInStock(const Request& request) const
{
    const ControlState& s = m_state;
    if (request.ReadOnlyMode)
        return false;
    return !(s.B_Mode == kBModeAlbumFolder && !request.TempMode && s.StockNo == -1 && s.MatchSpace);
}

AlbumOpener::Step AlbumOpener::chooseMode(const Request& request, bool rightsDenied, bool& bothSides)
{
    ControlState& s = m_state;
    ModeFacts facts;
    facts.bMode = s.B_Mode;
    facts.nonStockOpenMode = request.NonStockOpenMode;
    facts.tempMode = request.TempMode;
    facts.readOnlyMode = request.ReadOnlyMode;
    facts.silent = request.Silent;
    facts.rightsDenied = rightsDenied;
    facts.hasRow = s.StockNo != -1;
    facts.matchSpace = s.MatchSpace;
    facts.writableDisk = s.WritableDisk;
    facts.picInfoAfiBeeing = s.PicInfoAfiBeeing;
    facts.unidentifiableDisk = s.B_Mode == kBModeStock && !facts.hasRow && s.DriveType != kFixedDrive &&
                               s.SerialNumber == 0 && s.VolumeName.isEmpty() &&
                               !StockIdentity::longEnoughPath(s.OpenAlbFolder, zv::drives().driveName(s.OpenAlbFolder));

    switch (decideOpenMode(facts)) {
    case ModeDecision::Undecided:
        if (!request.Silent)
            zv::msgBox(OpenMessages::modeUndecided(), zv::MsgButtons::OK, OpenMessages::kTitleAlbumOpen);
        return Step::Quiet;
    case ModeDecision::Writable:
        s.AlbOpenMode = kModeWritable;
        break;
    case ModeDecision::ReadOnly:
        s.AlbOpenMode = kModeReadOnly;
        break;
    case ModeDecision::Temporary:
        s.AlbOpenMode = kModeTemporary;
        break;
    case ModeDecision::AskNewAlbum:
        if (zv::msgBox(OpenMessages::newAlbumQuestion(), zv::MsgButtons::OKCancel, OpenMessages::kTitleNewAlbum,
                       zv::MsgIcon::Information, 2) == zv::MsgResult::Cancel)
            return Step::Quiet;
        [[fallthrough]];
    case ModeDecision::TemporaryNonStock:
        s.AlbOpenMode = kModeTemporary;
        s.NonStockOpen = true;
        break;
    case ModeDecision::CompareWithStock:
        settleWithStock(request, bothSides);
        break;
    }
    return Step::Go;
}

void AlbumOpener::settleWithStock(const Request& request, bool& bothSides)
{
    ControlState& s = m_state;
    const bool matches = m_services.stockMatchesAlbum(s, s.OpenAlbFolder, s.StockNo);
    if (s.B_Mode == kBModeAlbumFolder) {
        // The album folder's own information is current when the stock row holds the same:
        // the row goes and the album opens in place.
        if (matches && !request.Silent && StockInfoMover(s, m_services, m_progress).DeleteStockEntry(s.StockNo)) {
            s.AlbOpenMode = kModeWritable;
            s.StockNo = -1;
        } else {
            s.AlbOpenMode = kModeTemporary;
            bothSides = true;
        }
    } else if (matches) {
        StockInfoMover(s, m_services, m_progress).DeleteAlbumSideInfo(s.OpenAlbFolder);
        s.AlbOpenMode = kModeTemporary;
    } else {
        s.AlbOpenMode = kModeWritable;
        bothSides = true;
    }
}

QString AlbumOpener::stockFolder(int16_t row) const
{
    return StockRows::stockFolderOfRow(m_state, row);
}

int16_t AlbumOpener::readInfo(const QString& folder)
{
    return m_services.openAlbumInfo(m_state, folder, m_state.Album, m_state.Pictures);
}

void AlbumOpener::stockModeFromRecord()
{
    if (m_state.Album.ReadOnlyAlb) {
        m_state.AlbOpenMode = kModeReadOnly;
        m_state.TempReadOnly = true;
    } else {
        m_state.AlbOpenMode = kModeTemporary;
    }
}

ProgressShare AlbumOpener::shareUpTo(int to, qint64 expected)
{
    const int from = std::min(m_progress.progressValue(), to);
    return ProgressShare([this](int value) { m_progress.setProgressValue(value); }, from, to, expected);
}

AlbumOpener::Step AlbumOpener::fail(const QString& message)
{
    m_state.ErrMsg = message;
    return Step::Error;
}

AlbumOpener::Step AlbumOpener::readWritable(bool bothSides)
{
    ControlState& s = m_state;
    const int16_t n = readInfo(s.OpenAlbFolder);
    if (n <= 0) {
        s.AlbInfoFolder = s.OpenAlbFolder;
        return Step::Go;
    }
    if (s.B_Mode == kBModeStock &&
        StockInfoMover(s, m_services, m_progress).ConvertAlbumToStock(s.OpenAlbFolder, s.StockNo, bothSides)) {
        s.AlbInfoFolder = stockFolder(s.StockNo);
        readInfo(s.AlbInfoFolder);
        stockModeFromRecord();
        return Step::Go;
    }
    s.AlbInfoFolder = s.OpenAlbFolder;
    if (s.Album.ReadOnlyAlb)
        s.AlbOpenMode = kModeReadOnly;
    return Step::Go;
}

AlbumOpener::Step AlbumOpener::readTemporary(const Request& request, bool bothSides)
{
    ControlState& s = m_state;
    if (request.Silent)
        return Step::Quiet;

    bool newRow = false;
    if (s.StockNo != -1) {
        s.AlbInfoFolder = stockFolder(s.StockNo);
        const int16_t n = readInfo(s.AlbInfoFolder);
        if (n > 0 && s.Album.ReadOnlyAlb) {
            s.AlbOpenMode = kModeReadOnly;
            s.TempReadOnly = true;
        }
        bool mismatch = false;
        {
            const ProgressShare share = shareUpTo(100, ProgressShare::entriesOf(s.OpenAlbFolder));
            mismatch = AlbumFolderProbe::CheckAlbumInfoFileMatch(s, s.OpenAlbFolder, s.Album, s.Pictures);
        }
        if (mismatch) {
            const zv::MsgResult answer =
                zv::msgBox(OpenMessages::mismatchQuestion(s.AlbOpenMode == kModeReadOnly), zv::MsgButtons::YesNoCancel,
                           OpenMessages::kTitleMismatch, zv::MsgIcon::Information, 3);
            if (answer == zv::MsgResult::Yes) {
                // The read-only mark is lifted for this open only; the record keeps it.
                if (s.AlbOpenMode == kModeReadOnly)
                    s.AlbOpenMode = kModeTemporary;
            } else if (answer == zv::MsgResult::No) {
                s.InfoMismatchOpen = true;
                s.NonStockOpen = true;
            } else {
                return Step::Quiet;
            }
        }
    } else {
        newRow = true;
        const Step made = makeNewRow();
        if (made != Step::Go)
            return made;
    }

    if (s.B_Mode == kBModeAlbumFolder && !s.NonStockOpen && s.StockNo != -1) {
        StockInfoMover mover(s, m_services, m_progress);
        if (s.MatchSpace &&
            mover.MoveStockInfoToAlbum(s.OpenAlbFolder, s.StockNo, bothSides, StockInfoMover::Caller::AlbumOpen)) {
            s.AlbInfoFolder = s.OpenAlbFolder;
            readInfo(s.AlbInfoFolder);
            s.AlbOpenMode = s.Album.ReadOnlyAlb ? kModeReadOnly : kModeWritable;
            s.TempReadOnly = false;
        } else {
            s.AlbInfoFolder = stockFolder(s.StockNo);
            stockModeFromRecord();
        }
    }

    if (s.NonStockOpen && !newRow)
        return makeWorkingCopy();
    return Step::Go;
}

// The next row of the stock table (the last one overwritten when the table is full, never
// the open album's own row) and the lowest free stock folder number for it.
AlbumOpener::Step AlbumOpener::takeRow(int16_t& row, int& folderNo)
{
    ControlState& s = m_state;
    row = StockInfoMover::takeNextRow(s, s.StockNo);
    if (row < 0)
        return fail(QStringLiteral("ストックフォルダーの表が用意されていません。"));
    folderNo = m_services.freeStockFolderNo(s, row);
    if (folderNo < 0)
        return fail(QStringLiteral("空いているストックフォルダー番号がありません。"));
    return Step::Go;
}

AlbumOpener::Step AlbumOpener::makeNewRow()
{
    ControlState& s = m_state;
    int folderNo = -1;
    const Step taken = takeRow(s.StockNo, folderNo);
    if (taken != Step::Go)
        return taken;
    StockEntry& row = s.StockTable[s.StockNo];
    row.DateCreated = s.AlbFolderDate;
    row.DriveType = s.DriveType;
    row.FolderName = s.OpenAlbFolder;
    row.FolderNo = int16_t(folderNo);
    row.SerialNumber = s.SerialNumber;
    row.VolumeName = s.VolumeName;
    // A folder the table cannot name opens without saving; its row, like a working copy's,
    // names nothing and is removed by the close.
    if (!StockInfoFile::rowStorable(row)) {
        row.FolderName.clear();
        row.VolumeName.clear();
    }

    s.AlbInfoFolder = stockFolder(s.StockNo);
    if (!ensureVisibleFolder(s.AlbInfoFolder))
        return fail(QStringLiteral("フォルダーを作成できません。\r\n") + s.AlbInfoFolder);
    m_services.saveStockInfo(s);
    carryAlbumSideInfo(s.AlbInfoFolder);
    // The folder was claimed empty: what the album brought into it now counts in the stock.
    StockRows::addToTotal(s, m_services.treeSize(s.AlbInfoFolder));

    const int16_t n = readInfo(s.AlbInfoFolder);
    if (n > 0 && s.Album.ReadOnlyAlb) {
        s.AlbOpenMode = kModeReadOnly;
        s.TempReadOnly = true;
    }
    return Step::Go;
}

void AlbumOpener::carryAlbumSideInfo(const QString& target)
{
    ControlState& s = m_state;
    const bool move = s.WritableDisk && s.RenameAbleFolder && !s.NonStockOpen;
    auto carryFile = [&](const QString& name, int mask) {
        const QString source = childPath(s.OpenAlbFolder, name);
        const QString foundName = SafeDir(source, mask);
        if (foundName.isEmpty())
            return;
        const QString from = childPath(s.OpenAlbFolder, foundName);
        const QString to = childPath(target, foundName);
        if (!move || !m_services.fileOperation(kModeMove, from, to))
            m_services.fileOperation(kModeCopy, from, to);
    };
    auto carryFolder = [&](const QString& name) {
        const QString foundName = SafeDir(childPath(s.OpenAlbFolder, name), kDirHidden);
        if (!sameTextIgnoringCase(foundName, name))
            return;
        const QString from = childPath(s.OpenAlbFolder, foundName);
        const QString to = childPath(target, name);
        if (!move || !m_services.folderOperation(s, kModeMove, from, to))
            m_services.folderOperation(s, kModeCopy, from, to);
    };
    carryFile(kTextPicInfo3Name, kMaskHiddenFiles);
    carryFile(QStringLiteral("TextPicInfo2.txt"), kMaskFiles);
    carryFile(QStringLiteral("TextPicInfo.txt"), kMaskFiles);
    carryFolder(kSFolderName);
    carryFolder(kRFolderName);
    carryFolder(kPFolderName);
}

// An album open without saving works on a copy of its information in a row of its own,
// so that its real stock folder is never touched. The row is removed by the close.
AlbumOpener::Step AlbumOpener::makeWorkingCopy()
{
    ControlState& s = m_state;
    s.MatchSpace = false;
    s.WritableDisk = false;
    int16_t row = -1;
    int folderNo = -1;
    const Step taken = takeRow(row, folderNo);
    if (taken != Step::Go)
        return taken;
    s.StockTable[row] = StockEntry{};
    s.StockTable[row].FolderNo = int16_t(folderNo);
    const QString working = stockFolder(row);
    if (!m_services.folderOperation(s, kModeCopy, s.AlbInfoFolder, working))
        return fail(QStringLiteral("作業用のストックフォルダーを作成できません。\r\n") + working);
    s.StockNo = row;
    s.AlbInfoFolder = working;
    return Step::Go;
}

AlbumOpener::Step AlbumOpener::readReadOnly(const Request& request)
{
    ControlState& s = m_state;
    if (request.Silent)
        return Step::Quiet;
    const int16_t n = readInfo(s.OpenAlbFolder);
    if (n > 0) {
        s.AlbInfoFolder = s.OpenAlbFolder;
        return Step::Go;
    }
    zv::msgBox(OpenMessages::infoUnreadable(), zv::MsgButtons::OK, OpenMessages::kTitleAlbumOpen);
    if (s.B_Mode == kBModeAlbumFolder && s.MatchSpace) {
        s.AlbOpenMode = kModeWritable;
        s.AlbInfoFolder = s.OpenAlbFolder;
        return Step::Go;
    }
    if (s.StockNo == -1)
        return fail(QStringLiteral("アルバム情報のストックフォルダーがありません。\r\n") + s.OpenAlbFolder);
    // The records come from the stock copy: a "Temporary" album synchronised from empty
    // records would save over its stock information.
    s.AlbInfoFolder = stockFolder(s.StockNo);
    s.AlbOpenMode = kModeTemporary;
    if (readInfo(s.AlbInfoFolder) > 0)
        stockModeFromRecord();
    return Step::Go;
}

bool AlbumOpener::ensureVisibleFolder(const QString& folder)
{
    if (!found(folder, kDirHidden) && !zv::makeFolder(folder))
        return false;
    const int attributes = zv::fileAttributes(folder);
    if (attributes >= 0 && (attributes & zv::Attr::Hidden))
        zv::setFileAttributes(folder, zv::Attr::Normal);
    return true;
}

bool AlbumOpener::ensureFolder(const QString& folder, bool& hide)
{
    if (!found(folder, kDirHidden) && !zv::makeFolder(folder))
        return false;
    const int attributes = zv::fileAttributes(folder);
    if (attributes < 0)
        return false;
    hide = !(attributes & zv::Attr::Hidden);
    return true;
}

AlbumOpener::Step AlbumOpener::finish(const Request& request)
{
    ControlState& s = m_state;
    if (request.Silent && s.AlbOpenMode != kModeWritable)
        return Step::Quiet;
    if (s.AlbOpenMode == kModeTemporary && !ensureVisibleFolder(s.AlbInfoFolder))
        return fail(QStringLiteral("フォルダーを作成できません。\r\n") + s.AlbInfoFolder);

    s.InfoSFolder = onDisk(s.AlbInfoFolder, kSFolderName, kDirHidden);
    s.InfoRFolder = onDisk(s.AlbInfoFolder, kRFolderName, kDirHidden);
    s.PicInfoFile = onDisk(s.InfoSFolder, QStringLiteral("PicInfo3.afi"), kMaskHiddenFiles);
    s.TextInfoFile = onDisk(s.AlbInfoFolder, kTextPicInfo3Name, kMaskHiddenFiles);
    if (s.AlbOpenMode == kModeReadOnly)
        return Step::Go;

    // The information folders and their ".hidden" made here count in the stock's total.
    StockSizeMeter meter(s);
    bool hideS = false;
    bool hideR = false;
    if (!ensureFolder(s.InfoSFolder, hideS))
        return fail(QStringLiteral("フォルダーを作成できません。\r\n") + s.InfoSFolder);
    if (!ensureFolder(s.InfoRFolder, hideR))
        return fail(QStringLiteral("フォルダーを作成できません。\r\n") + s.InfoRFolder);
    // Both folders, and the text information file that the save writes beside them, are
    // hidden with one write of the folder's ".hidden" (the save then finds its file listed).
    QStringList hide;
    if (hideS)
        hide << GetFileName(s.InfoSFolder);
    if (hideR)
        hide << GetFileName(s.InfoRFolder);
    if (!hide.isEmpty()) {
        if (!s.NonStockOpen) {
            const int text = zv::fileAttributes(s.TextInfoFile);
            if (text < 0 || !(text & zv::Attr::Hidden))
                hide << GetFileName(s.TextInfoFile);
        }
        QString parent, last;
        zv::splitLastPart(s.InfoSFolder, parent, last);
        if (!zv::hideEntries(parent, hide).ok())
            return fail(QStringLiteral("フォルダーを作成できません。\r\n") + (hideS ? s.InfoSFolder : s.InfoRFolder));
    }
    // Thumbnails, corrected copies and the information file are written into these folders
    // during the open and after it, whatever their read-only marks.
    const QString pFolder = SafeDir(childPath(s.AlbInfoFolder, kPFolderName), kDirHidden);
    for (const QString& folder :
         {s.InfoSFolder, s.InfoRFolder, pFolder.isEmpty() ? QString() : childPath(s.AlbInfoFolder, pFolder)}) {
        if (folder.isEmpty())
            continue;
        infofile::makeFolderWritable(folder);
        infofile::removeStrayTemporaries(folder);
    }
    infofile::removeStrayTemporaries(s.AlbInfoFolder);
    meter.commit();
    m_synced = true;
    if (!m_services.syncAlbumWithFolder(s, s.AlbOpenMode))
        return Step::Error;
    return Step::Go;
}

} // namespace orvi
