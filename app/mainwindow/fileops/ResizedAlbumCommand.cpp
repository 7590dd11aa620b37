/*
 * Builds a new or extended album in a folder the user picks, from the selected pictures of the
 * open album, reducing pictures to a chosen box. mnuAlbumResize_Click fills one Run and passes it
 * through a chain of steps: size question, target choice, target reading, record building, work
 * folder, conversion, copying, finishing. The chain stops at the first step that returns false,
 * and each step sets run.failed when the general failure message is due. Conversion writes every
 * picture and its thumbnails into the work folder on parallel jobs and then checks the target's
 * free space. Only after that are files copied and the album information saved.
 */
#include "app/mainwindow/fileops/ResizedAlbumCommand.h"

#include "app/foundation/albumfiles.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/commands/filenameclashes.h"
#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "app/mainwindow/fileops/ResizeSizeChoice.h"
#include "app/mainwindow/fileops/resizedalbumrules.h"
#include "app/mainwindow/fileops/resizesizerules.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/state/appfolders.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <QFileInfo>

#include <vector>

namespace zv {

namespace {

// Bytes of slack added to the free-space check in convertPictures, on top of the work folder's
// size and the bytes to be written.
constexpr qint64 kSpaceMargin = 100000;
constexpr int kJpegQuality = 2; // the finest quality factor the program uses
const QString kProgressText = QStringLiteral("作成中:");

// The files (not folders) of a folder, hidden ones included.
QStringList filesOf(const QString& folder)
{
    QList<DirEntry> entries;
    dirList(orvi::childPath(folder, QStringLiteral("*")), Attr::Hidden, entries);
    QStringList names;
    for (const DirEntry& e : entries) {
        if (!(e.attributes & Attr::Directory))
            names.append(e.name);
    }
    return names;
}

// Empties a folder of its files, or makes it (hidden when asked); false on a failure.
bool emptyFolder(const QString& folder, bool hidden)
{
    if (QFileInfo(folder).isSymLink())
        return false; // never empty a folder that lies elsewhere
    // A missing folder is made and then has no files to remove; a failed make ends with false.
    if (!pathExists(folder) && !makeFolder(folder).ok())
        return false;
    for (const QString& name : filesOf(folder)) {
        // The .hidden file is left in place; copyIntoTarget skips it again when the work folder is
        // copied.
        if (name == QLatin1String(".hidden"))
            continue;
        const QString path = orvi::childPath(folder, name);
        // Attributes are cleared to Normal before the removal; only the removal's result decides
        // failure.
        setFileAttributes(path, Attr::Normal);
        if (!removeFile(path).ok())
            return false;
    }
    // The attribute is set even on a folder that already existed, so on every call sFolder ends
    // hidden and the work folder normal.
    return setFileAttributes(folder, hidden ? Attr::Hidden : Attr::Normal).ok();
}

} // namespace

// State of one command run, shared by all steps: picNos and m are the selection, n the pictures
// already in the target, names the target's names followed by the new ones, source the records as
// read and fresh the records as written.
struct ResizedAlbumCommand::Run
{
    QList<int16_t> picNos;
    int m = 0;
    QSize box;
    QString target;
    orvi::AlbumInfo targetAlbum;
    std::unique_ptr<orvi::PictureTable> targetPics = std::make_unique<orvi::PictureTable>();
    int n = 0;
    QStringList names;
    orvi::AlbumInfo summary;
    std::unique_ptr<orvi::PictureTable> source = std::make_unique<orvi::PictureTable>();
    std::unique_ptr<orvi::PictureTable> fresh = std::make_unique<orvi::PictureTable>();
    // Indexed by selection position 0..m-1; PrepareResizedRecords marks the pictures to reduce,
    // and the others are copied unchanged.
    std::array<bool, orvi::kMaxPictures> resized{};
    QString work;
    // pictureTotal becomes the album's TotalSize; writtenTotal also counts thumbnails and is what
    // the target must take.
    qint64 pictureTotal = 0;
    qint64 writtenTotal = 0;
    // Each picture's share of the totals, made on the jobs' threads.
    std::vector<qint64> pictureBytes;
    std::vector<qint64> writtenBytes;
    // Set once the bar is shown so that the click closes it on any later exit; finish closes the
    // bar itself and clears the flag.
    bool progressStarted = false;
    bool failed = false;
};

ResizedAlbumCommand::ResizedAlbumCommand(orvi::IORVI& control, const OpenAlbumState& album, MainSettings& settings,
                                         const AppFolders& folders, QString& lastEntry, AlbumCommandHost& host,
                                         EditLockTest isEditLocked)
    : m_control(control), m_album(album), m_settings(settings), m_folders(folders), m_LastResizeEntry(lastEntry),
      m_host(host), m_isEditLocked(std::move(isEditLocked))
{
}

ResizedAlbumCommand::~ResizedAlbumCommand() = default;

QString ResizedAlbumCommand::workFolder() const
{
    // The same fixed path is used on every run; prepareWorkFolder empties it before use.
    return orvi::childPath(m_folders.DataFolder, QStringLiteral("TmpConvFolder3"));
}

void ResizedAlbumCommand::mnuAlbumResize_Click()
{
    // No open album, an empty album or the full-frame view ends the command with no message and no
    // cleanup.
    if (!m_control.AlbOpened() || m_control.PicN() == 0 || m_host.fullFrameShown())
        return;
    Run run;
    m_host.RefreshViews(true);
    m_host.explain(resizeAlbumTitle(), resizedAlbumExplanation(), m_settings.AlbumResizeDescription);
    // picNos holds selection indexes in album order; for example, selected pictures 0, 3 and 7
    // give m = 3.
    for (int16_t i = 0; i < m_control.PicN(); ++i) {
        if (m_control.Selected(i))
            run.picNos.append(i);
    }
    run.m = int(run.picNos.size());
    if (run.m == 0) {
        msgBox(resizedAlbumNothingSelected(), MsgButtons::OK, resizeAlbumTitle());
    } else {
        const ResizeSizeChoice::Result size = ResizeSizeChoice(m_LastResizeEntry).run(run.box);
        // Only a Failed size answer sets failed here; Cancelled skips the chain silently.
        run.failed = size == ResizeSizeChoice::Result::Failed;
        // The && chain stops at the first step that returns false, so no later step runs on a
        // half-prepared Run.
        if (size == ResizeSizeChoice::Result::Confirmed && chooseTarget(run) && readTarget(run) && buildRecords(run) &&
            prepareWorkFolder(run) && convertPictures(run) && copyIntoTarget(run))
            finish(run);
    }
    // One failure message covers every step that set failed, shown after the chain has unwound.
    if (run.failed)
        msgBox(resizedAlbumFailure(), MsgButtons::OK, resizeAlbumTitle());
    // Closes the bar that prepareWorkFolder opened when a later step stopped the chain.
    if (run.progressStarted)
        m_host.ProgressDisp(kProgressText, run.m, run.m, 0);
    // Busy is cleared on every path past the first check, including paths where it was never set.
    m_host.setBusy(false);
    m_host.RefreshViews(false);
}

bool ResizedAlbumCommand::chooseTarget(Run& run)
{
    // An empty path means the folder dialog was cancelled.
    run.target = m_host.chooseFolder(m_album.OpenAlbFolder, true, resizedAlbumFolderCaption());
    if (run.target.isEmpty())
        return false;
    const QString title = resizeAlbumTitle();
    QString refusal;
    // Only the first refusal applies, in this order: same folder as the open album, not writable,
    // then edit-locked. The lock test is skipped when none was given.
    if (sameAlbumFolder(run.target, m_album.OpenAlbFolder))
        refusal = resizedAlbumSameFolder();
    else if (!orvi::IsFolderWritable(run.target))
        refusal = resizedAlbumNotWritable();
    else if (m_isEditLocked && m_isEditLocked(run.target))
        refusal = resizedAlbumLocked();
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::OK, title);
        return false;
    }
    if (!orvi::SafeDir(orvi::childPath(run.target, QStringLiteral("*.*")), orvi::kMaskFiles).isEmpty())
        return msgBox(resizedAlbumAddQuestion(), MsgButtons::OKCancel, title, MsgIcon::None, 2) == MsgResult::OK;
    return true;
}

bool ResizedAlbumCommand::readTarget(Run& run)
{
    const QString title = resizeAlbumTitle();
    bool oldAlbum = false;
    // The version read decides, through resizeTargetKind, whether to append, refuse an old album
    // or make a new one; targetAlbum and targetPics keep what was read.
    const int version = orvi::OpenAlbumInfo(run.target, run.targetAlbum, *run.targetPics, oldAlbum);
    switch (resizeTargetKind(version)) {
    case ResizeTargetKind::Append:
        run.n = run.targetAlbum.PicN;
        // names starts with the target's own names so that the clash check in buildRecords sees
        // them.
        for (int i = 0; i < run.n; ++i)
            run.names.append((*run.targetPics)[size_t(i)].FileName);
        // Old and new records are counted together; for example, n = 250 and m = 60 need 310 slots
        // and are refused when that exceeds kMaxPictures.
        if (run.n + run.m > orvi::kMaxPictures) {
            msgBox(resizedAlbumOverLimit(run.n, run.m), MsgButtons::OK, title);
            return false;
        }
        // A negative result means the attributes could not be read, and it is not treated as
        // hidden.
        if (const int attrs = fileAttributes(run.target); attrs >= 0 && (attrs & Attr::Hidden)) {
            msgBox(resizedAlbumHiddenFolder(), MsgButtons::OK, title);
            return false;
        }
        return true;
    case ResizeTargetKind::OldVersion:
        msgBox(resizedAlbumOldVersion(), MsgButtons::OK, title);
        return false;
    case ResizeTargetKind::NewAlbum:
        break;
    }
    // Here the folder has no album information: it must hold no file of any of the three attribute
    // kinds and no subfolder.
    run.n = 0;
    const QString all = orvi::childPath(run.target, QStringLiteral("*.*"));
    bool empty = orvi::SafeDir(all, Attr::Normal).isEmpty() && orvi::SafeDir(all, Attr::Hidden).isEmpty() &&
                 orvi::SafeDir(all, Attr::ReadOnly).isEmpty();
    QList<DirEntry> entries;
    // Listing with Directory and Hidden finds subfolders, hidden ones included; any directory
    // entry makes the folder count as not empty.
    dirList(orvi::childPath(run.target, QStringLiteral("*")), Attr::Directory | Attr::Hidden, entries);
    for (const DirEntry& e : entries)
        empty = empty && !(e.attributes & Attr::Directory);
    if (!empty)
        msgBox(resizedAlbumNotEmpty(), MsgButtons::OK, title);
    return empty;
}

bool ResizedAlbumCommand::buildRecords(Run& run)
{
    ToolRecordProcedures(m_control).BuildSelectedRecords(run.m, run.picNos.constData(), run.summary, *run.source);
    *run.fresh = *run.source;
    PrepareResizedRecords(run.m, *run.fresh, run.box.width(), run.box.height(), run.resized);
    // New names follow the n target names, so selection i's name sits at names[n + i].
    for (int i = 0; i < run.m; ++i)
        run.names.append((*run.fresh)[size_t(i)].FileName);
    // A negative count ends the command without the failure message; a positive count means names
    // were changed, and they are copied back below.
    const int renamed = CheckFileNameClashes(run.target, run.n, run.names, run.m);
    if (renamed < 0)
        return false;
    for (int i = 0; i < run.m; ++i) {
        orvi::PictureInfo& r = (*run.fresh)[size_t(i)];
        if (renamed > 0)
            r.FileName = run.names[run.n + i];
        // A name from the records touches the disk only as one plain name.
        if (!orvi::IsPlainFileName(r.FileName) || !orvi::IsPlainFileName((*run.source)[size_t(i)].FileName)) {
            // Both names are checked because the source name is read from the open album and the
            // fresh name is written in the work folder and the target.
            run.failed = true;
            return false;
        }
    }
    return true;
}

bool ResizedAlbumCommand::prepareWorkFolder(Run& run)
{
    // Views are refreshed and the window made busy before the work folder is touched; the click
    // clears busy on every later exit.
    m_host.RefreshViews(false);
    m_host.setBusy(true);
    run.work = workFolder();
    // The work folder is emptied as a normal folder and its sFolder as a hidden one, each made
    // when missing; thumbnails land in sFolder.
    if (!emptyFolder(run.work, false) || !emptyFolder(orvi::childPath(run.work, QStringLiteral("sFolder")), true)) {
        run.failed = true;
        return false;
    }
    // In this file the last argument is 1 when the bar opens, 2 for updates from the jobs and 0
    // when it closes.
    m_host.ProgressDisp(kProgressText, 0, run.m, 1);
    run.progressStarted = true;
    return true;
}

bool ResizedAlbumCommand::convertPictures(Run& run)
{
    // The pictures are independent: each is made on a core of its own while the window
    // paints and its bar counts them; their sizes are added up in order afterwards.
    run.pictureBytes.assign(size_t(run.m), 0);
    run.writtenBytes.assign(size_t(run.m), 0);
    ParallelJobsOptions options;
    // Called with the count of finished jobs, so the bar advances as pictures complete in any
    // order.
    options.onDone = [&](int done) { m_host.ProgressDisp(kProgressText, done, run.m, 2); };
    const QList<bool> made = runWindowJobs(
        run.m,
        [&](int i) {
            // Thumbnails are copied only after the picture itself was made; a thumbnail that fails
            // does not fail the job.
            if (!convertOne(run, i))
                return false;
            copyThumbnails(run, i);
            return true;
        },
        options);
    if (made.contains(false)) {
        // The program ends: the command stops without a word; the work folder is emptied
        // by its next run.
        run.failed = !windowJobsEnding();
        return false;
    }
    // Summed on the UI thread from per-picture slots, so the jobs never write to shared totals.
    for (int i = 0; i < run.m; ++i) {
        run.pictureTotal += run.pictureBytes[size_t(i)];
        run.writtenTotal += run.writtenBytes[size_t(i)];
    }
    run.summary.TotalSize = clampToInt32(double(run.pictureTotal));
    // A new album takes summary as its header and the fresh records at 0..m-1; an existing album
    // gets them appended after its n records.
    if (run.n == 0) {
        run.targetAlbum = run.summary;
        for (int i = 0; i < run.m; ++i)
            (*run.targetPics)[size_t(i)] = (*run.fresh)[size_t(i)];
    } else {
        AppendPictureRecords(run.targetAlbum, *run.targetPics, run.summary, *run.fresh);
    }
    bool limitReached = false;
    // Room needed is the work tree size plus writtenTotal plus kSpaceMargin; for example,
    // 40,000,000 in the work folder and 42,000,000 written need 82,100,000 bytes free.
    const double workSize = orvi::GetFolderTreeSizeLimited(run.work, 0, 0, limitReached);
    const qint64 available = GetAvailableSpace(run.target);
    // A negative free-space value means it could not be read, and that fails the command.
    if (available < 0) {
        run.failed = true;
        return false;
    }
    if (double(available) < workSize + double(run.writtenTotal) + double(kSpaceMargin)) {
        msgBox(resizedAlbumNoRoom(), MsgButtons::OK, resizeAlbumTitle());
        return false;
    }
    return true;
}

bool ResizedAlbumCommand::convertOne(Run& run, int i)
{
    // s is the record as read from the open album and r the record being written, both at
    // selection position i.
    const orvi::PictureInfo& s = (*run.source)[size_t(i)];
    orvi::PictureInfo& r = (*run.fresh)[size_t(i)];
    // A modified picture is read from its rotated file under the album information folder; any
    // other is read from the album folder.
    const QString source =
        s.PicModified ? orvi::GetRotatedFilePath(m_album.AlbumInfoFolder, s.FileName, m_settings.AviExcuteEnable)
                      : orvi::childPath(m_album.OpenAlbFolder, s.FileName);
    const QString out = orvi::childPath(run.work, r.FileName);
    // Size and date are taken from the written file only when it differs from the source (reduced
    // or rotated); a plain copy keeps the source record's values.
    const bool measured = run.resized[size_t(i)] || s.PicModified;
    if (run.resized[size_t(i)]) {
        ImagingComponent lead;
        static const QStringList ownLoader{"bmp", "ico", "tif", "tiff", "png"};
        // These types, when not rotated, are loaded by the imaging component directly at 24 bits;
        // every other case goes through StdPicture.
        if (ownLoader.contains(s.FileType, Qt::CaseInsensitive) && !s.PicModified) {
            if (!lead.load(source, 24).ok())
                return false;
        } else {
            StdPicture picture;
            if (!picture.load(source).ok())
                return false;
            lead.setPicture(picture);
        }
        // A reduced picture is always saved as JPEG, at r's width and height, under r's name in
        // the work folder.
        if (!lead.resize(r.PicWidth, r.PicHeight).ok() || !lead.save(out, SaveFormat::Jpeg, 24, kJpegQuality).ok())
            return false;
    } else if (!copyFile(source, out, true).ok()) {
        return false;
    }
    if (measured) {
        r.FileSize = clampToInt32(double(fileLength(out)));
        r.ModifiedDate = dateValueFromDateTime(modificationTime(out));
    }
    // pictureBytes feeds the album's TotalSize; writtenBytes starts at the written picture's size,
    // and copyThumbnails adds to it.
    run.pictureBytes[size_t(i)] = measured ? r.FileSize : s.FileSize;
    run.writtenBytes[size_t(i)] = r.FileSize;
    return true;
}

void ResizedAlbumCommand::copyThumbnails(Run& run, int i)
{
    const QString from = orvi::GetThumbnailBasePath(m_album.AlbumInfoFolder, (*run.source)[size_t(i)].FileName);
    const QString to = orvi::GetThumbnailBasePath(run.work, (*run.fresh)[size_t(i)].FileName);
    // The first thumbnail form is j.jpg when present, otherwise .bmp; the .jpg form is copied too
    // when present.
    const QString first = pathExists(from + QStringLiteral("j.jpg")) ? QStringLiteral("j.jpg") : QStringLiteral(".bmp");
    for (const QString& ending : {first, QStringLiteral(".jpg")}) {
        // A missing thumbnail or a failed copy is skipped silently; only copied bytes count toward
        // the room check.
        if (pathExists(from + ending) && copyFile(from + ending, to + ending, true).ok())
            run.writtenBytes[size_t(i)] += fileLength(to + ending);
    }
}

bool ResizedAlbumCommand::copyIntoTarget(Run& run)
{
    // The target's sFolder is made and hidden only when no such folder exists; an existing one is
    // used as it is.
    const QString targetS = orvi::childPath(run.target, QStringLiteral("sFolder"));
    if (orvi::SafeDir(targetS, orvi::kMaskHiddenFolders).isEmpty() &&
        (!makeFolder(targetS).ok() || !setFileAttributes(targetS, Attr::Hidden).ok())) {
        run.failed = true;
        return false;
    }
    // The pictures never replace a file of the target (their names were made unique
    // against it); thumbnails of those names are derived files and are replaced.
    const QString workS = orvi::childPath(run.work, QStringLiteral("sFolder"));
    struct Copy
    {
        QString from, to;
        bool replace;
    };
    std::vector<Copy> copies;
    // .hidden files are not copied; work folder files go to the target and work sFolder files to
    // the target's sFolder.
    for (const QString& name : filesOf(run.work)) {
        if (name != QLatin1String(".hidden"))
            copies.push_back({orvi::childPath(run.work, name), orvi::childPath(run.target, name), false});
    }
    for (const QString& name : filesOf(workS)) {
        if (name != QLatin1String(".hidden"))
            copies.push_back({orvi::childPath(workS, name), orvi::childPath(targetS, name), true});
    }
    // The copies run on all cores while the window paints, and go to the disk together by
    // one flush beside the window before the album's information names them.
    const QList<bool> copied = runWindowJobs(int(copies.size()), [&](int i) {
        const Copy& c = copies[size_t(i)];
        return copyFileUnsynced(c.from, c.to, c.replace).ok();
    });
    // Any failed copy or flush stops before the information is saved; as in convertPictures,
    // failed is set only when the program is not ending.
    if (copied.contains(false) || !flushBesideWindow(run.target)) {
        run.failed = !windowJobsEnding();
        return false;
    }
    // Saves targetAlbum and targetPics as they were merged in convertPictures.
    if (!SaveAlbumInfo(run.target, run.targetAlbum, *run.targetPics)) {
        run.failed = true;
        return false;
    }
    return true;
}

void ResizedAlbumCommand::finish(Run& run)
{
    // Closes the bar and clears progressStarted so that the click does not close it again.
    m_host.ProgressDisp(kProgressText, run.m, run.m, 0);
    run.progressStarted = false;
    m_host.setBusy(false);
    // Opening the new album is offered only after busy is cleared; the parent's tree node is
    // refreshed whatever the answer.
    if (msgBox(resizedAlbumCreatedQuestion(), MsgButtons::YesNo, resizeAlbumTitle()) == MsgResult::Yes)
        m_host.OpenAlbum(run.target, false, false, false);
    m_host.refreshTreeNode(GetParentPath(run.target));
}

} // namespace zv
