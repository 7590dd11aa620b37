/*
 * Runs the picture-editing commands on the open album: rotation and image correction (both through
 * runEdit), trimming, and making reduced copies. Each command checks the album and the focus
 * picture, loads a reduced work picture off the UI thread, and opens its dialog through a Dialogs
 * callback; the constructor fills any unset callback with the real window. Rotation and correction
 * write per-picture values through IORVI's CompenSation, save the album information and refresh
 * records and layout. Trimming and shrinking produce new files. When those files land in the open
 * album's folder they are registered and placed right after their sources; otherwise they are
 * recorded in the target folder.
 */
#include "app/mainwindow/commands/PictureEditingCommands.h"

#include "app/foundation/albumfiles.h"
#include "app/foundation/copytarget.h"
#include "app/foundation/exifdateblock.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/commands/editcommandrules.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/viewing/displaycopies.h"
#include "app/picturetools/editing/editcopies.h"
#include "app/picturetools/editing/frmMakeShrinkPicture.h"
#include "app/picturetools/editing/frmMakeTrimming.h"
#include "app/picturetools/editing/frmPicCompen.h"
#include "app/picturetools/editing/frmRotation.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "platform/fs/fileops.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/threads/windowwork.h"

#include <QFileInfo>

#include <algorithm>

namespace zv {

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Invalid, null, or an empty string counts as empty. Other types are judged only by being valid
// and not null.
bool isEmptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// An empty stored color balance reads as 0, so an unset balance and 0 compare equal.
int32_t balanceOf(const QVariant& v)
{
    return isEmptyValue(v) ? 0 : v.toInt();
}

} // namespace

// Only unset dialog callbacks are replaced. Each default opens a modal window on m_setup.parent,
// runs exec() and returns the window's values; a callback passed in by the caller is kept.
PictureEditingCommands::PictureEditingCommands(PictureEditContext& context, Setup setup, Dialogs dialogs)
    : m_ctx(context), m_setup(std::move(setup)), m_dialogs(std::move(dialogs))
{
    QWidget* parent = m_setup.parent;
    if (!m_dialogs.rotation)
        m_dialogs.rotation = [parent](const PictureEditInput& input) {
            frmRotation window(input, parent);
            window.exec();
            return window.values();
        };
    if (!m_dialogs.compen)
        m_dialogs.compen = [parent](const PictureEditInput& input) {
            frmPicCompen window(input, parent);
            window.exec();
            return window.values();
        };
    SettingsStore* settings = m_setup.settings;
    if (!m_dialogs.trimming)
        m_dialogs.trimming = [parent, settings](const TrimInput& input, TrimKept& kept) {
            frmMakeTrimming window(input, kept, settings, parent);
            window.exec();
            return window.TrimResultFile();
        };
    if (!m_dialogs.shrink)
        m_dialogs.shrink = [parent, settings](const ShrinkInput& input) {
            frmMakeShrinkPicture window(input, settings, parent);
            window.exec();
            return window.result();
        };
}

bool PictureEditingCommands::LoadWorkPicture(const QString& path, StdPicture& picture, double& factor) const
{
    // Without a screenPixels callback, 1024 by 768 is passed as the screen size. The job's result
    // comes back through value(0), and factor receives the scale the picture was loaded at.
    const QSize screen = m_setup.screenPixels ? m_setup.screenPixels() : QSize(1024, 768);
    // A huge picture's reduced decode takes a good part of a second: beside the window.
    return runWindowJobs(1, [&](int) { return loadWorkPicture(path, screen, picture, factor); }).value(0);
}

void PictureEditingCommands::deleteDisplayCopies(int16_t picNo)
{
    // A copy still being written would otherwise land after the deletion.
    finishDisplayCopies();
    // Copies are found by the album information folder and the picture's file name, so this must
    // run before any renaming of the record.
    DeleteDisplayCopies(m_ctx.album.AlbumInfoFolder, m_ctx.orvi.FileName(picNo));
}

void PictureEditingCommands::failureEnding(const QString& title, int n, const QString& progressText)
{
    PictureEditHost& host = m_ctx.host;
    // The bar is ended here for several pictures and for any correction. A single rotation ends
    // its own bar in applyEdit before calling here.
    if (n > 1 || progressText == QStringLiteral("補正中:"))
        host.ProgressDisp(progressText, 0, 0, 0);
    // Without a freeSpace callback, 1e12 is passed to freeSpaceWarning. An empty warning means no
    // message is shown.
    const double free = m_setup.freeSpace ? m_setup.freeSpace(m_ctx.album.OpenAlbFolder) : 1e12;
    const QString warning = freeSpaceWarning(free);
    if (!warning.isEmpty()) {
        host.setBusy(false);
        msgBox(warning, MsgButtons::OK, title);
    }
    // Even on failure the album is marked edited and its records and layout redrawn, since
    // pictures before the failing one may already have changed.
    m_ctx.album.AlbEdited = true;
    host.UpdateAlbumRecords(true);
    host.ArrangeWindowLayout();
    host.setBusy(false);
}

void PictureEditingCommands::commonEnd()
{
    // The full-frame pane shows the focus picture again only for display types 5 and 6.
    if (m_ctx.host.fullFrameVisible() && (m_ctx.host.displayType() == 5 || m_ctx.host.displayType() == 6))
        m_ctx.host.ShowFocusPicture();
    m_ctx.host.setBusy(false);
}

void PictureEditingCommands::mnuEditRotation_Click()
{
    runEdit(Edit::Rotation);
}

void PictureEditingCommands::mnuEditCompen_Click()
{
    runEdit(Edit::Compen);
}

void PictureEditingCommands::runEdit(Edit edit)
{
    orvi::IORVI& o = m_ctx.orvi;
    PictureEditHost& host = m_ctx.host;
    if (!o.AlbOpened() || o.PicN() == 0)
        return;
    const QString mode = o.AlbOpenMode();
    // Edits need Writable or Temporary mode, compared case-insensitively. Any other mode, or a
    // focus outside the album, returns without a message.
    if (!sameText(mode, QStringLiteral("Writable")) && !sameText(mode, QStringLiteral("Temporary")))
        return;
    const int focus = m_ctx.album.FocusPicNo;
    if (focus < 0 || focus >= o.PicN())
        return;
    const bool rotation = edit == Edit::Rotation;
    const QString title = rotation ? QStringLiteral("画像回転") : QStringLiteral("画質補正");
    const QString progressText = rotation ? QStringLiteral("回転中:") : QStringLiteral("補正中:");

    const QList<int16_t> list = chooseEditPictures(rotation, focus, title);
    const auto f = int16_t(focus);
    // An empty list or a movie as the focus picture ends through failureEnding with n of 1. That
    // still marks the album edited and redraws it.
    if (list.isEmpty() || isMovieType(o.FileType(f))) {
        failureEnding(title, 1, progressText);
        return;
    }
    const int n = int(list.size());

    PictureEditInput input;
    input.FocusPicNo = focus;
    input.rotation = {o.RotAngle(f), o.Fliped(f), o.Triming(f), o.TrimBackColor(f)};
    // A missing color balance is stored as 0 before it is read, so the dialog and the later
    // comparisons see a number.
    if (isEmptyValue(o.OpPicInfo2(f)))
        o.setOpPicInfo2(f, 0);
    input.compen = {o.Intensity(f),  o.Contrast(f), o.Gamma(f), o.Hue(f), balanceOf(o.OpPicInfo2(f)),
                    o.Saturation(f), o.Sharpen(f)};
    // Copies of the starting values let a one-picture edit that changes nothing stop here without
    // touching the album.
    const RotationValues oldRotation = input.rotation;
    const CompenValues oldCompen = input.compen;

    host.setBusy(true);
    double factor = 1;
    const bool loaded =
        LoadWorkPicture(m_ctx.album.OpenAlbFolder + QLatin1Char('/') + o.FileName(f), input.CurPicture, factor);
    host.setBusy(false);
    if (!loaded) {
        failureEnding(title, 1, progressText);
        return;
    }

    RotationValues chosenRotation;
    CompenValues chosenCompen;
    if (rotation) {
        chosenRotation = m_dialogs.rotation(input);
        // Cancel is signalled by kRotationCancelled in the angle (kCompenCancelled in the
        // intensity for a correction). With several pictures an unchanged choice still goes on,
        // because other pictures may hold different values.
        if (chosenRotation.RotationAngle == kRotationCancelled || (n == 1 && chosenRotation == oldRotation))
            return;
    } else {
        chosenCompen = m_dialogs.compen(input);
        if (chosenCompen.CompenIntensity == kCompenCancelled || (n == 1 && chosenCompen == oldCompen))
            return;
    }
    // The work picture is released before the apply loop, which may take seconds per picture.
    input.CurPicture.clear();

    applyEdit(rotation, list, chosenRotation, chosenCompen, title, progressText);
}

// The pictures the edit goes to: the focus picture, or with the user's yes every picture
// the edit may reach.
QList<int16_t> PictureEditingCommands::chooseEditPictures(bool rotation, int focus, const QString& title)
{
    orvi::IORVI& o = m_ctx.orvi;
    PictureEditHost& host = m_ctx.host;
    // CollectEditPictures decides which pictures the edit may reach. With one picture or none, no
    // question is asked.
    QList<int16_t> list = CollectEditPictures(o, focus);
    if (list.size() > 1) {
        host.RefreshViews(true);
        const QString text = rotation ? editAllQuestion(list, focus, QStringLiteral("回転角で回転"),
                                                        QStringLiteral("フォーカス写真のみの回転を行います。"))
                                      : editAllQuestion(list, focus, QStringLiteral("補正係数で補正"),
                                                        QStringLiteral("フォーカス写真のみの補正を行います。"));
        const MsgResult answer = msgBox(text, MsgButtons::YesNo, title, MsgIcon::None, 2);
        host.RefreshViews(false);
        // Any answer but Yes narrows the edit to the focus picture alone.
        if (answer != MsgResult::Yes)
            list = {int16_t(focus)};
    }
    return list;
}

void PictureEditingCommands::applyEdit(bool rotation, const QList<int16_t>& list, const RotationValues& chosenRotation,
                                       const CompenValues& chosenCompen, const QString& title,
                                       const QString& progressText)
{
    orvi::IORVI& o = m_ctx.orvi;
    PictureEditHost& host = m_ctx.host;
    const int n = int(list.size());
    host.setBusy(true);
    // The bar shows for one picture too: a huge one's copy takes seconds.
    host.ProgressDisp(progressText, 0, n, 1);
    for (int j = 0; j < n; ++j) {
        const int16_t p = list[j];
        // Position j + 1 of n with part 0 marks the start of this picture's slot on the bar.
        host.ProgressDispWithin(progressText, j + 1, n, 0);
        RotationValues r = chosenRotation;
        CompenValues c = chosenCompen;
        bool needs = false;
        // Only the edited half comes from the dialog. A rotation keeps each picture's own
        // correction values, and a correction keeps each picture's own rotation, so editing
        // several pictures never copies the other half from the focus picture.
        if (rotation) {
            needs = o.Fliped(p) != r.RotationFliped || o.RotAngle(p) != r.RotationAngle ||
                    o.Triming(p) != r.RotationTriming || o.TrimBackColor(p) != r.RotationTrimBackColor;
            if (isEmptyValue(o.OpPicInfo2(p)))
                o.setOpPicInfo2(p, 0);
            c = {o.Intensity(p),  o.Contrast(p), o.Gamma(p), o.Hue(p), balanceOf(o.OpPicInfo2(p)),
                 o.Saturation(p), o.Sharpen(p)};
        } else {
            const CompenValues own{o.Intensity(p),  o.Contrast(p), o.Gamma(p), o.Hue(p), balanceOf(o.OpPicInfo2(p)),
                                   o.Saturation(p), o.Sharpen(p)};
            needs = !(own == c);
            r = {o.RotAngle(p), o.Fliped(p), o.Triming(p), o.TrimBackColor(p)};
        }
        // Pictures already holding the chosen values are skipped and keep their current copies.
        if (!needs)
            continue;
        // The full-size copy is made beside the window (seconds for a huge picture); its
        // steps move the bar within the picture's place.
        const bool ran =
            runWindowJobsShowing(
                1,
                [&](int) {
                    // CompenSation takes rotation and correction together, which is why both
                    // halves were filled for this picture above.
                    o.CompenSation(p, r.RotationFliped, r.RotationAngle, c.CompenIntensity, c.CompenContrast,
                                   c.CompenGamma, c.CompenHue, c.CompenColorBalance, c.CompenSaturation,
                                   c.CompenSharpen, r.RotationTriming, r.RotationTrimBackColor);
                    return true;
                },
                [&](double part) { host.ProgressDispWithin(progressText, j + 1, n, part); })
                .value(0);
        // The job did not run. The album information is saved for the pictures done so far, and
        // nothing is redrawn or reported.
        if (!ran) {
            // The program ends: the pictures done so far keep their copies, quietly.
            host.ProgressDisp(progressText, 0, 0, 0);
            o.ReSaveAlbumInfo();
            host.setBusy(false);
            return;
        }
        // The picture's display copies are removed after its new values are written, so none made
        // before the edit remain.
        deleteDisplayCopies(p);
        // A non-empty ErrMsg after any picture stops the loop. Pictures edited before it keep
        // their changes.
        if (!o.ErrMsg().isEmpty()) {
            if (rotation && n == 1) // failureEnding ends the bar of several pictures or a correction
                host.ProgressDisp(progressText, 0, 0, 0);
            failureEnding(title, n, progressText);
            return;
        }
    }
    m_ctx.album.AlbEdited = true;
    host.ProgressDisp(progressText, n, n, 0);
    // On success the album is marked edited, the bar is finished at n of n, the information is
    // saved, and then records, layout and the full-frame pane are refreshed.
    o.ReSaveAlbumInfo();
    host.UpdateAlbumRecords(true);
    host.ArrangeWindowLayout();
    commonEnd();
}

void PictureEditingCommands::mnuAlbumTrimming_Click()
{
    orvi::IORVI& o = m_ctx.orvi;
    PictureEditHost& host = m_ctx.host;
    if (!o.AlbOpened() || o.PicN() == 0)
        return;
    const int focus = m_ctx.album.FocusPicNo;
    // A focus picture of type avi (case-insensitive) is not trimmed.
    if (focus < 0 || focus >= o.PicN() || sameText(o.FileType(int16_t(focus)), QStringLiteral("avi")))
        return;
    host.setBusy(true);
    TrimInput input;
    const TrimLoad loaded = prepareTrimInput(focus, input);
    host.setBusy(false);
    // Only a missing corrected copy gets a message; an unreadable picture returns quietly.
    if (loaded == TrimLoad::NoFile)
        msgBox(QStringLiteral("画像ファイルがありません。"), MsgButtons::OK, QStringLiteral("トリミングファイル作成"));
    if (loaded != TrimLoad::Loaded)
        return;
    // m_trimKept lives as long as this object, but its LastTrimFile is taken from the album state
    // before the dialog and written back after it, so the album state stays the one that holds it.
    m_trimKept.LastTrimFile = m_ctx.album.LastTrimFile;
    const QString result = m_dialogs.trimming(input, m_trimKept);
    m_ctx.album.LastTrimFile = m_trimKept.LastTrimFile;
    input.CurPicture.clear();
    if (result.isEmpty())
        return;

    const QString folder = GetFolderOfPath(result);
    // A copy saved into the open album's own folder joins the album. A copy saved anywhere else is
    // recorded in that folder, and folderChanged is told.
    if (sameText(folder, m_ctx.album.OpenAlbFolder)) {
        if (!addTrimmedToOpenAlbum(result, input.CurPicInfo))
            return;
    } else {
        host.setBusy(true);
        RecordCopiesInFolder(o, folder, {QFileInfo(result).fileName()}, {input.CurPicInfo}, true);
        if (m_dialogs.folderChanged)
            m_dialogs.folderChanged(folder);
    }
    commonEnd();
}

PictureEditingCommands::TrimLoad PictureEditingCommands::prepareTrimInput(int focus, TrimInput& input)
{
    orvi::IORVI& o = m_ctx.orvi;
    const orvi::PictureInfo rec = ToolRecordProcedures(o).GetPictureRecord(focus);
    input.CurPicInfo = rec;
    input.OpenAlbFolder = m_ctx.album.OpenAlbFolder;
    input.TrimSrcFileName = rec.FileName;
    input.TrimSrcFileType = rec.FileType;
    input.TrimSrcPicModified = rec.PicModified;
    input.TrimAlbPicN = o.PicN();
    input.TrimNonStockOpen = o.NonStockOpen();
    input.AlbumInfoFolder = m_ctx.album.AlbumInfoFolder;
    input.StockRootFolder = m_setup.stockRootFolder;
    input.PicExt = m_setup.types.PicExt;
    input.AviExcuteEnable = m_setup.types.AviExcuteEnable;
    // Maps the dialog's save progress onto the bar. A negative part ends it, 0 starts it with one
    // step, and any other value shows that part of the step.
    input.ShowSaveProgress = [&host = m_ctx.host](double part) {
        const QString text = QStringLiteral("作成中:");
        if (part < 0)
            host.ProgressDisp(text, 1, 1, 0);
        else if (part == 0)
            host.ProgressDisp(text, 0, 1, 1);
        else
            host.ProgressDispWithin(text, 1, 1, part);
    };
    // A corrected picture is trimmed from its corrected copy.
    QString path = input.OpenAlbFolder + QLatin1Char('/') + rec.FileName;
    // A corrected picture without a corrected copy is reported as NoFile.
    if (rec.PicModified) {
        path = correctedCopyPath(input.AlbumInfoFolder, rec.FileName, input.AviExcuteEnable);
        if (path.isEmpty())
            return TrimLoad::NoFile;
    }
    if (!LoadWorkPicture(path, input.CurPicture, input.TrimPicScale))
        return TrimLoad::Unreadable;
    // The open mode is filled in only for a loaded picture, just before the dialog needs it.
    input.TrimAlbOpenMode = o.AlbOpenMode();
    return TrimLoad::Loaded;
}

bool PictureEditingCommands::addTrimmedToOpenAlbum(const QString& result, const orvi::PictureInfo& rec)
{
    orvi::IORVI& o = m_ctx.orvi;
    PictureEditHost& host = m_ctx.host;
    const QString name = QFileInfo(result).fileName();
    // A read-only album refuses the copy, although the file has already been written by the
    // dialog.
    if (o.ReadOnlyAlb()) {
        msgBox(QStringLiteral("ファイル先のアルバムは編集不可に設定されています。"), MsgButtons::OK,
               QStringLiteral("トリミング画像作成"));
        return false;
    }
    host.setBusy(true);
    // A picture of the copy's name gives way to it.
    for (int p = 0; p < o.PicN(); ++p)
        if (sameText(o.FileName(int16_t(p)), name)) {
            o.RemovePicInfo(1, {int16_t(p)});
            break;
        }
    const int before = o.PicN();
    {
        // Its thumbnails come from a decode of the whole copy: the window paints meanwhile.
        const WindowWork work;
        // WindowWork lasts only for the add, letting the window paint while the copy's thumbnails
        // are made.
        o.AddNewPicFile(1, {result});
    }
    const int last = o.PicN() - 1;
    // The copy's record gets its source's title, comment and date only when exactly one picture
    // was added and the last one carries the copy's name; otherwise the album is saved as it is.
    if (o.PicN() == before + 1 && sameText(o.FileName(int16_t(last)), name)) {
        o.setTitle(int16_t(last), rec.Title);
        o.setComment(int16_t(last), rec.Comment);
        o.setTakeDate(int16_t(last), rec.TakeDate);
        // Directly after its source, found by name: a record removed before it moved it up.
        for (int p = 0; p < last; ++p)
            if (sameText(o.FileName(int16_t(p)), rec.FileName)) {
                // MoveOrder to p + 1 places the copy right after its source. With 10 pictures, the
                // copy at 9 and its source at 3, the copy moves to 4. Moving renumbers pictures,
                // hence cancelCut.
                o.MoveOrder(int16_t(last), int16_t(p + 1));
                if (m_setup.cancelCut)
                    m_setup.cancelCut();
                break;
            }
    }
    albumRecordsChanged();
    return true;
}

void PictureEditingCommands::albumRecordsChanged()
{
    m_ctx.album.AlbEdited = true;
    // The information is saved before the host redraws, so records and caption reflect the saved
    // state.
    m_ctx.orvi.ReSaveAlbumInfo();
    m_ctx.host.UpdateAlbumRecords(true);
    m_ctx.host.ArrangeWindowLayout();
    if (m_setup.updateCaption)
        m_setup.updateCaption();
}

void PictureEditingCommands::mnuEditShrink_Click()
{
    orvi::IORVI& o = m_ctx.orvi;
    PictureEditHost& host = m_ctx.host;
    if (!o.AlbOpened() || o.PicN() == 0)
        return;
    // Without any picture the edit may reach, the user is asked to select a source.
    const QList<int16_t> list = CollectEditPictures(o, m_ctx.album.FocusPicNo);
    if (list.isEmpty()) {
        msgBox(QStringLiteral("縮小画像を作成する元画像を選択してください。"), MsgButtons::OK,
               QStringLiteral("縮小画像作成"));
        return;
    }
    const ShrinkInput input = shrinkInputFor(list);
    const ShrinkResult result = m_dialogs.shrink(input);
    // A dialog closed without making copies still reports its output folder to folderChanged.
    if (!result.ShrinkExecuted) {
        if (m_dialogs.folderChanged)
            m_dialogs.folderChanged(input.ShrinkOutFolder);
        return;
    }
    // The chosen output folder is remembered even if the report below is rejected.
    m_shrinkOutFolder = result.ShrinkOutFolder;
    const QString folder = result.ShrinkOutFolder;
    const QStringList names = result.ShrinkOutFiles;
    // A run stopped midway hands back the copies that finished, each with the picture it was
    // made from (the pictures beside the failed one may have finished too).
    const QList<int>& from = result.ShrinkOutSources;
    // The run's report is checked first: at least one name, no more names than sources, and one
    // source index per name.
    if (names.isEmpty() || names.size() > list.size() || from.size() != names.size())
        return;
    QList<int16_t> made;
    QList<orvi::PictureInfo> sources;
    for (const int i : from) {
        // Each source index must lie inside list, and the sources must come in strictly rising
        // album order, or nothing is registered. With list {2, 5, 7} and from {0, 2}, made becomes
        // {2, 7}.
        if (i < 0 || i >= list.size() || (!made.isEmpty() && list[i] <= made.last()))
            return;
        made << list[i];
        sources << input.SelPics[i];
    }
    host.setBusy(true);
    // The copies replace the display copies and thumbnails of any picture of their name.
    for (const QString& name : names)
        DeleteTargetDerivedFiles(folder + QLatin1Char('/') + name, m_setup.stockRootFolder);
    if (sameText(folder, input.OpenAlbFolder)) {
        if (!addShrunkToOpenAlbum(made, names, sources))
            return;
    } else {
        RecordCopiesInFolder(o, folder, names, sources, true);
    }
    if (result.ShrinkTreeRefresh && m_dialogs.folderChanged)
        m_dialogs.folderChanged(folder);
    commonEnd();
}

ShrinkInput PictureEditingCommands::shrinkInputFor(const QList<int16_t>& list)
{
    orvi::IORVI& o = m_ctx.orvi;
    ShrinkInput input;
    ToolRecordProcedures records(o);
    for (int16_t p : list)
        input.SelPics << records.GetPictureRecord(p);
    // The output folder is remembered while the same album stays open.
    const QString albumFolder = m_ctx.album.OpenAlbFolder;
    // The output folder resets to the album folder whenever the album open now differs from the
    // one at the last shrink.
    if (!sameText(albumFolder, m_lastShrinkAlbum))
        m_shrinkOutFolder = albumFolder;
    m_lastShrinkAlbum = albumFolder;
    input.ShrinkOutFolder = m_shrinkOutFolder;
    input.ShrinkReadOnlyAlb = o.ReadOnlyAlb();
    input.OpenAlbFolder = albumFolder;
    input.AlbumInfoFolder = m_ctx.album.AlbumInfoFolder;
    input.StockRootFolder = m_setup.stockRootFolder;
    input.PicExt = m_setup.types.PicExt;
    input.AviExcuteEnable = m_setup.types.AviExcuteEnable;
    return input;
}

bool PictureEditingCommands::addShrunkToOpenAlbum(const QList<int16_t>& list, const QStringList& names,
                                                  const QList<orvi::PictureInfo>& sources)
{
    orvi::IORVI& o = m_ctx.orvi;
    const int n = int(names.size());
    const int before = o.PicN();
    o.AddNewPicFile(int16_t(n), names);
    // The copies count as added only if the picture count grew by n and the new records carry the
    // names in order.
    bool added = o.PicN() == before + n;
    for (int i = 0; added && i < n; ++i)
        added = sameText(o.FileName(int16_t(before + i)), names[i]);
    if (!added) {
        // The album could not take the copies: its records stay as they were.
        m_ctx.host.setBusy(false);
        msgBox(
            QStringLiteral("縮小画像をアルバムに登録できませんでした。\r\n画像ファイルはフォルダに作成されています。"),
            MsgButtons::OK, QStringLiteral("縮小画像作成"));
        return false;
    }
    const int picN = o.PicN();
    for (int i = 0; i < n; ++i) {
        // The new records sit at the end of the album, in the order of names, and take their
        // sources' title, comment and date.
        const auto k = int16_t(picN - n + i);
        o.setTitle(k, sources[i].Title);
        o.setComment(k, sources[i].Comment);
        o.setTakeDate(k, sources[i].TakeDate);
    }
    // Each copy goes directly after its source; older pictures of the copies' names go.
    QList<int16_t> copies;
    for (int i = 0; i < n; ++i) {
        // Each earlier insertion pushes the later sources down by one, hence list[i] + i + 1. With
        // sources 2 and 7, the copies go to 3 and 9, right after 2 and after 7's new place at 8.
        // The rising order checked above keeps this true.
        const auto target = int16_t(list[i] + i + 1);
        o.MoveOrder(int16_t(picN - n + i), target);
        copies << target;
    }
    QStringList all;
    for (int p = 0; p < o.PicN(); ++p)
        all << o.FileName(int16_t(p));
    // replacedRecords picks the older records that share the copies' names; the copies' own
    // positions are passed so that they stay.
    const QList<int16_t> removal = replacedRecords(all, copies);
    if (!removal.isEmpty())
        o.RemovePicInfo(int16_t(removal.size()), removal, true);
    albumRecordsChanged();
    return true;
}

} // namespace zv
