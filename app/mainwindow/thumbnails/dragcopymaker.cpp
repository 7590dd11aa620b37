/*
 * Makes the files that a drag out of the thumbnail view hands over. dragList picks the pictures.
 * makeCopies empties or creates the work folder and calls copyOne for each picture. copyOne
 * follows the DragCopyPlan for the picture's kind and returns the copy's path, or an empty string
 * on failure. The album folder is only read: modified pictures are taken from their corrected file
 * under the information folder, and copies get the album's shooting date through writeDate when
 * date copies are on.
 */
#include "app/mainwindow/thumbnails/dragcopymaker.h"

#include "app/foundation/exifdateblock.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "platform/exif/exifdatewriter.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/text/datevalue.h"

#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {
// Quality factors of the imaging component: copies for others, and the re-save that
// precedes a second date writing.
constexpr int kCopyQuality = 20;
constexpr int kResaveQuality = 2;

bool isJpegName(const QString& name)
{
    const QString ext = QFileInfo(name).suffix();
    return ext.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
           ext.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
}
} // namespace

DragCopyMaker::DragCopyMaker(orvi::IORVI& orvi, const Folders& folders, const DragCopySettings& settings,
                             bool takeDateCopy, int aviExcuteEnable)
    : m_orvi(orvi), m_folders(folders), m_settings(settings), m_takeDateCopy(takeDateCopy), m_avi(aviExcuteEnable)
{
}

QList<int> DragCopyMaker::dragList(orvi::IORVI& orvi, int focusPicNo)
{
    const int picN = orvi.PicN();
    QList<int> list;
    // A focus picture out of range, such as -1 when nothing has focus, gives an empty list, so
    // nothing is dragged.
    if (focusPicNo < 0 || focusPicNo >= picN)
        return list;
    // An unselected focus picture is dragged alone, even while other pictures are selected.
    if (!orvi.Selected(int16_t(focusPicNo))) {
        list.append(focusPicNo);
        return list;
    }
    // At most 300 selected pictures are carried, in album order; selected pictures after the 300th
    // are left out.
    for (int i = 0; i < picN && list.size() < 300; ++i) {
        if (orvi.Selected(int16_t(i)))
            list.append(i);
    }
    return list;
}

bool DragCopyMaker::prepareWorkFolder()
{
    const QFileInfo info(m_folders.work);
    if (info.isSymLink())
        return false; // never empty a folder that lies elsewhere
    if (info.isDir()) {
        QList<DirEntry> files;
        // Only plain files are deleted and subfolders stay, so copies left by an earlier drag
        // never reach the new target.
        dirList(m_folders.work + QStringLiteral("/*"), Attr::Hidden, files);
        for (const DirEntry& e : files) {
            if (!(e.attributes & Attr::Directory))
                removeFile(m_folders.work + QLatin1Char('/') + e.name);
        }
        return true;
    }
    // A missing folder is created; if that fails, makeCopies returns no paths.
    return makeFolder(m_folders.work).ok();
}

QStringList DragCopyMaker::makeCopies(const QList<int>& picNos, int kind, const std::function<void(int, int)>& progress)
{
    QStringList paths;
    if (!prepareWorkFolder())
        return paths;
    for (int i = 0; i < picNos.size(); ++i) {
        if (progress)
            progress(i + 1, int(picNos.size()));
        const QString path = copyOne(picNos[i], kind);
        // The copying stops at the first failure, so the result is always a prefix of picNos: with
        // five pictures and the third failing, two paths come back.
        if (path.isEmpty())
            break;
        paths.append(path);
    }
    return paths;
}

QString DragCopyMaker::copyOne(int picNo, int kind)
{
    if (picNo < 0 || picNo >= m_orvi.PicN())
        return {};
    const int16_t p = int16_t(picNo);
    const QString name = m_orvi.FileName(p);
    // A name that IsPlainFileName rejects gets no copy, and that ends the whole run.
    if (!orvi::IsPlainFileName(name))
        return {};
    const DragCopyPlan plan = DragCopyPlan::make(kind, name, m_orvi.PicWidth(p), m_orvi.PicHeight(p), m_settings);
    const QString albumFile = m_folders.album + QLatin1Char('/') + name;
    const bool modified = m_orvi.PicModified(p);
    // The corrected file's path is used in place of the album file only when the picture is marked
    // modified.
    const QString corrected = orvi::GetRotatedFilePath(m_folders.info, name, m_avi);
    const double takeDate = m_orvi.TakeDate(p);

    switch (plan.action) {
    case DragCopyPlan::Action::Original: {
        const QString target = m_folders.work + QLatin1Char('/') + name;
        // Kind 3 copies the album's own file even when a corrected file exists, and it writes no
        // date.
        return copyFile(albumFile, target).ok() ? target : QString();
    }
    case DragCopyPlan::Action::Reduce: {
        ImagingComponent lead;
        // A modified picture is reduced from its corrected file, so the copy shows the changes.
        if (!lead.load(modified ? corrected : albumFile, 24).ok())
            return {};
        // The turn comes before the resize because plan.size is given for the turned picture: a
        // 3000 x 2000 picture for a 240 x 320 phone is turned and then sized to 213 x 320.
        if (plan.rotation != 0 && !lead.rotate(plan.rotation, Qt::black).ok())
            return {};
        if (!lead.resize(plan.size.width(), plan.size.height()).ok())
            return {};
        const QString target = m_folders.work + QLatin1Char('/') + plan.targetName;
        if (!lead.save(target, SaveFormat::Jpeg, 24, kCopyQuality).ok())
            return {};
        if (m_takeDateCopy && !writeDate(target, takeDate))
            return {};
        return target;
    }
    case DragCopyPlan::Action::Unchanged:
        break;
    }
    // For a modified picture at unchanged size, the corrected file is copied under the plan's name
    // with its extension set to jpg.
    if (modified) {
        const QString target = m_folders.work + QLatin1Char('/') + DragCopyPlan::withJpgExtension(plan.targetName);
        if (!copyFile(corrected, target).ok())
            return {};
        if (m_takeDateCopy && !writeDate(target, takeDate))
            return {};
        return target;
    }
    const QString target = m_folders.work + QLatin1Char('/') + plan.targetName;
    if (!copyFile(albumFile, target).ok())
        return {};
    // An unmodified file keeps its own format, and only a copy whose name ends in jpg or jpeg gets
    // the date.
    if (m_takeDateCopy && isJpegName(target) && !writeDate(target, takeDate))
        return {};
    return target;
}

// Writes the shooting date; a copy without a date field is saved again with one and
// written once more, whose outcome no longer matters. False only when the re-save fails.
bool DragCopyMaker::writeDate(const QString& path, double takeDate)
{
    const QDateTime date = dateTimeFromValue(takeDate);
    // Any result other than NotWritten counts as done, and no re-save is made.
    if (exif::writeExifTakeDate(path, date) != exif::DateWriteResult::NotWritten)
        return true;
    ImagingComponent lead;
    if (!lead.load(path, 24).ok())
        return false;
    // The copy is encoded again and given a date block, so that the second date writing finds a
    // field to fill.
    const auto bytes = jpeg::encode(lead.bitmap(), jpeg::qualityFromFactor(kResaveQuality));
    if (!bytes)
        return false;
    if (!writeFileAtomically(path, withExifDateBlock(*bytes, date)))
        return false;
    exif::writeExifTakeDate(path, date);
    return true;
}

} // namespace zv
