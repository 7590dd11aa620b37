/*
 * writableAlbumState prepares a ControlState whose album folder and information folder are the
 * same, and FakeAlbumServices then answers the control's service calls against that folder. Each
 * override logs its arguments in public lists and counters that a test reads afterwards. Public
 * switches and sets (failSave, failRenames, failFolderDelete, unlistable, brokenDerived,
 * thumbnailFails, driveSequence) are set before the call under test to steer the answers.
 * thumbnailBasePath and rotatedFilePath build derived paths from a record's file name.
 * makeCorrectedCopy and makeThumbnails write their marker files at those same paths, so a test can
 * inspect sFolder and rFolder directly. The static extension helper decides the type for
 * isPicExtension, fileType and both path builders.
 */
#pragma once
// A test double of AlbumServices over a real temporary folder: files through QFileInfo
// (names starting with "." count as hidden), pixel sizes through QImageReader, derived
// files as small marker files. It counts the calls that would decode or write pictures,
// and lets a test fail saves, thumbnails, drives and listings.

#include "control/album/albumservices.h"
#include "platform/text/datevalue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QSet>

#include <atomic>

namespace orvi::test {

// The state of an album being opened "Writable" from a folder that holds its own information;
// the information sub-folders are made.
inline ControlState writableAlbumState(const QString& folder)
{
    ControlState s;
    s.OpenAlbFolder = folder;
    s.AlbInfoFolder = folder;
    s.InfoSFolder = folder + QStringLiteral("/sFolder");
    s.InfoRFolder = folder + QStringLiteral("/rFolder");
    s.AlbOpenMode = kModeWritable;
    s.WritableDisk = true;
    // mkpath also creates any missing parents, so this makes the album folder itself when it does
    // not exist yet.
    QDir().mkpath(s.InfoSFolder);
    QDir().mkpath(s.InfoRFolder);
    return s;
}

// Every logging override records its argument before deciding the answer, so calls that then fail
// still appear in the logs. Members are public so a test can set the failure switches and read the
// logs directly.
class FakeAlbumServices : public AlbumServices
{
public:
    // Control hooks.
    QStringList errors;
    // One entry per setTimerEnabled call, in call order, so a test can see an enable followed by a
    // disable.
    QList<bool> timerCalls;
    QList<int> progressValues;
    void raiseErrOccur(const QString& msg) override { errors << msg; }
    void setTimerEnabled(bool enabled) override { timerCalls << enabled; }
    void setProgress(int value) override { progressValues << value; }

    // Files.
    QSet<QString> unlistable;
    // Records every folder asked for, including ones then refused through unlistable or missing on
    // disk.
    QStringList listedFolders;
    // Lists plain files only, sorted by name ignoring case. The bool parameter is ignored, and
    // without QDir::Hidden the filter leaves out hidden entries, so on Unix names starting with a
    // dot are never listed.
    std::optional<QList<FolderFile>> listFiles(const QString& folder, bool) override
    {
        listedFolders << folder;
        // An unlistable folder fails before the disk is touched, even when it exists.
        if (unlistable.contains(folder))
            return std::nullopt;
        QDir dir(folder);
        if (!dir.exists())
            return std::nullopt;
        QList<FolderFile> out;
        const QFileInfoList infos = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& fi : infos)
            out << facts(fi);
        return out;
    }
    bool fileExists(const QString& path) override
    {
        const QFileInfo fi(path);
        // A dot-named file counts as missing, matching what listFiles leaves out.
        return fi.isFile() && !fi.fileName().startsWith(QLatin1Char('.'));
    }
    QSet<QString> brokenDerived; // file names of derived files whose header cannot be read
    QStringList intactChecks;    // file names asked about
    // Answers one flag per path, in the same order. Only the file name is matched against
    // brokenDerived, so a broken name counts as broken in any folder.
    QList<bool> derivedFilesIntact(const QStringList& paths) override
    {
        QList<bool> out;
        for (const QString& p : paths) {
            intactChecks << QFileInfo(p).fileName();
            out << !brokenDerived.contains(QFileInfo(p).fileName());
        }
        return out;
    }
    QStringList renamedTo; // file names
    bool failRenames = false;
    // The target name is logged even when failRenames makes the call fail without touching the
    // disk.
    bool renameFile(const QString& from, const QString& to) override
    {
        renamedTo << QFileInfo(to).fileName();
        return !failRenames && QFile::rename(from, to);
    }
    QStringList deletedFiles;
    bool deleteFile(const QString& path) override
    {
        // Adds the owner write bit first so that read-only files can also be removed. The name is
        // logged even if removal then fails.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        deletedFiles << QFileInfo(path).fileName();
        return QFile::remove(path);
    }
    // Sums the bytes of every file under the folder, hidden ones and sub-folders included. A
    // folder with no files, or a missing one, gives 0 rather than nullopt.
    std::optional<qint64> treeSize(const QString& folder) override
    {
        qint64 sum = 0;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            sum += QFileInfo(it.next()).size();
        return sum;
    }
    QStringList deletedFolders;
    bool failFolderDelete = false;
    bool deleteFolder(const QString& folder) override
    {
        deletedFolders << folder;
        if (failFolderDelete)
            return false;
        // The result of removeRecursively is ignored, so only failFolderDelete makes this report
        // failure.
        QDir(folder).removeRecursively();
        return true;
    }
    QStringList deletedInfoFiles;
    bool deleteInfoFile(const QString& path) override
    {
        deletedInfoFiles << path;
        return QFile::remove(path);
    }
    QString findTextInfoFile(const QString& folder) override
    {
        // Tries the names in this order and returns the first that is a file, so TextPicInfo3.txt
        // wins when several exist. An empty string means none was found.
        for (const char* name : {"TextPicInfo3.txt", "TextPicInfo2.txt", "TextPicInfo.txt"}) {
            const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
            if (QFileInfo(path).isFile())
                return path;
        }
        return {};
    }
    std::optional<DriveIdentity> drive = DriveIdentity{2, 0x1234, QStringLiteral("DISK")};
    QList<std::optional<DriveIdentity>> driveSequence; // answered first, one per query
    int driveQueries = 0;
    // Queued answers are used first, one per query, then drive. For example, with a queue of {A,
    // nullopt} the first query gives A, the second nullopt, and the third and later ones drive;
    // driveQueries counts all of them.
    std::optional<DriveIdentity> driveIdentity(const QString&) override
    {
        ++driveQueries;
        if (!driveSequence.isEmpty())
            return driveSequence.takeFirst();
        return drive;
    }

    // Pictures.
    bool isPicExtension(const ControlState& state, const QString& name) override
    {
        // B_AviExcuteEnable must be exactly 1 for avi to count. Otherwise avi is a picture only if
        // PicExt lists it. Matching ignores case, so "IMG.JPG" matches "jpg".
        const QString ext = extension(name);
        if (state.B_AviExcuteEnable == 1 && ext.compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0)
            return true;
        return state.PicExt.contains(ext, Qt::CaseInsensitive);
    }
    QString fileType(const ControlState& state, const QString& name) override
    {
        // Returns the spelling stored in PicExt, not the name's own case; for example, "A.TIF"
        // gives "tif". An empty result means the type is unknown.
        const QString ext = extension(name);
        if (state.B_AviExcuteEnable == 1 && ext.compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("avi");
        for (const QString& e : state.PicExt) {
            if (e.compare(ext, Qt::CaseInsensitive) == 0)
                return e;
        }
        return {};
    }
    // Atomic, so increments from concurrent callers are not lost.
    std::atomic<int> pixelSizeCalls{0};
    std::optional<QSize> pixelSize(ControlState&, const QString& path) override
    {
        ++pixelSizeCalls;
        QImageReader reader(path);
        const QSize size = reader.size();
        // An unreadable file or an unknown format gives an invalid size, which becomes nullopt.
        if (!size.isValid())
            return std::nullopt;
        return size;
    }
    int rightPicCalls = 0;
    bool isRightPicFile(ControlState& state, const QString& path) override
    {
        ++rightPicCalls;
        // A movie is accepted on its type alone, without reading the file.
        if (fileType(state, path) == QStringLiteral("avi"))
            return true;
        return QImageReader(path).size().isValid();
    }
    QStringList countedFiles; // file names read by countRightPicFiles
    int countRightPicFiles(ControlState& state, const QStringList& paths) override
    {
        int n = 0;
        for (const QString& p : paths) {
            countedFiles << QFileInfo(p).fileName();
            // The same test as isRightPicFile for each path, but rightPicCalls is not raised.
            n += (fileType(state, p) == QStringLiteral("avi") || QImageReader(p).size().isValid()) ? 1 : 0;
        }
        return n;
    }
    QMap<QString, double> takeDates; // by file name
    std::optional<double> readTakeDate(const QString& path) override
    {
        // Only names put in takeDates have a date; the folder part of the path is ignored.
        const QString name = QFileInfo(path).fileName();
        if (takeDates.contains(name))
            return takeDates.value(name);
        return std::nullopt;
    }
    std::optional<QSize> fileInfoSize(const QString& path) override
    {
        const QSize size = QImageReader(path).size();
        if (!size.isValid())
            return std::nullopt;
        return size;
    }
    int compareDates(double a, double b) override
    {
        // Compares at whole-second precision, so two values that differ only below one second give
        // 0.
        const qint64 sa = SyncRules::wholeSeconds(a);
        const qint64 sb = SyncRules::wholeSeconds(b);
        return sa > sb ? 1 : (sa < sb ? -1 : 0);
    }
    QString thumbnailBasePath(const ControlState&, const QString& folder, const PictureInfo& rec) override
    {
        if (folder.isEmpty() || rec.FileName.isEmpty())
            return {};
        // The extension is appended without its dot. For example, folder "/a" and "IMG_1.JPG" give
        // "/a/sFolder/IMG_1JPGs", and callers append ".jpg" or "j.jpg". An empty folder or file
        // name gives an empty path.
        return folder + QStringLiteral("/sFolder/") + base(rec.FileName) + extension(rec.FileName) +
               QStringLiteral("s");
    }
    QString rotatedFilePath(const ControlState& state, const QString& folder, const PictureInfo& rec) override
    {
        if (folder.isEmpty() || rec.FileName.isEmpty())
            return {};
        const bool movie = fileType(state, rec.FileName) == QStringLiteral("avi");
        // With movies on, "clip.avi" gives "/a/rFolder/clipavir.avi", while "IMG_1.JPG" gives
        // "/a/rFolder/IMG_1JPGr.jpg".
        return folder + QStringLiteral("/rFolder/") + base(rec.FileName) + extension(rec.FileName) +
               (movie ? QStringLiteral("r.avi") : QStringLiteral("r.jpg"));
    }
    QList<int> correctedSlots;
    void makeCorrectedCopy(ControlState& state, int slot) override
    {
        correctedSlots << slot;
        // slot must be a valid index into Pictures. The rotated marker and both thumbnail markers
        // are written under AlbInfoFolder.
        PictureInfo& rec = state.Pictures[slot];
        touch(rotatedFilePath(state, state.AlbInfoFolder, rec));
        // The copy's thumbnails come with it.
        const QString base = thumbnailBasePath(state, state.AlbInfoFolder, rec);
        touch(base + QStringLiteral(".jpg"));
        touch(base + QStringLiteral("j.jpg"));
    }
    QList<int> thumbnailSlots;
    // Matched against the record's stored FileName, not a full path.
    QSet<QString> thumbnailFails; // file names whose thumbnail cannot be made
    QList<bool> makeThumbnails(ControlState& state, const QList<int>& picNos,
                               const std::function<void(int)>& progress) override
    {
        QList<bool> out;
        for (int slot : picNos) {
            thumbnailSlots << slot;
            PictureInfo& rec = state.Pictures[slot];
            const bool ok = !thumbnailFails.contains(rec.FileName);
            const QString base = thumbnailBasePath(state, state.AlbInfoFolder, rec);
            // The plain .jpg marker is written even when the thumbnail fails. Only success adds
            // the j.jpg marker and an 80x60 size, while failure zeroes the thumbnail rectangle.
            touch(base + QStringLiteral(".jpg"));
            if (ok) {
                touch(base + QStringLiteral("j.jpg"));
                rec.ThumbW = 80;
                rec.ThumbH = 60;
            } else {
                rec.ThumbL = rec.ThumbT = rec.ThumbW = rec.ThumbH = 0;
            }
            out << ok;
            // Progress receives the count done so far: 1 after the first slot, 2 after the second,
            // and so on. It is skipped when no callback is given.
            if (progress)
                progress(int(out.size()));
        }
        return out;
    }

    // Information files.
    int saves = 0;
    QStringList saveFolders;
    bool failSave = false;
    QList<PictureTable> savedTables;
    bool saveAlbumInfo(ControlState& state, const QString& folder) override
    {
        ++saves;
        saveFolders << folder;
        // A failing save leaves its text in state.ErrMsg and adds no table.
        if (failSave) {
            state.ErrMsg = QStringLiteral("アルバム情報保存でエラーを起こしました(afi)");
            return false;
        }
        // One table per successful save, in order, so a test can check what each save held.
        savedTables << state.Pictures;
        return true;
    }
    int stockSaves = 0;
    void saveStockInfo(ControlState&) override { ++stockSaves; }
    QList<int> deletedStockRows;
    bool deleteStockEntry(ControlState& state, int16_t row) override
    {
        deletedStockRows << row;
        // Rows at or past StockN are refused. Otherwise the row is removed and a blank entry is
        // appended, so the table keeps its length. For example, with StockN 3 and row 1, the old
        // row 2 moves to row 1 and StockN becomes 2.
        if (row < 0 || row >= state.StockN)
            return false;
        state.StockTable.removeAt(row);
        state.StockTable.append(StockEntry());
        --state.StockN;
        ++stockSaves;
        return true;
    }

    static QString extension(const QString& name)
    {
        // Takes the text after the last dot, but only when it is at most four characters. For
        // example, "a.jpeg" gives "jpeg"; "a.mpeg4" and "dir.jpg/file" give nothing, since 6 and 9
        // exceed 5; "name." gives an empty string.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || name.size() - dot > 5)
            return {};
        return name.mid(dot + 1);
    }
    static QString base(const QString& name)
    {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // A dot at index 0 or no dot keeps the whole name, so ".png" stays ".png".
        return dot > 0 ? name.left(dot) : name;
    }
    static void touch(const QString& path)
    {
        // Makes the parent folders, then writes a one-byte marker. A failed open is silent, so the
        // marker is then simply absent.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }

private:
    static FolderFile facts(const QFileInfo& fi)
    {
        FolderFile f;
        f.name = fi.fileName();
        f.size = fi.size();
        const QDateTime t = fi.lastModified();
        // Milliseconds are dropped before conversion, so the modified value has whole-second
        // precision.
        f.modified = zv::dateValueFromDateTime(t.addMSecs(-t.time().msec()));
        return f;
    }
};

} // namespace orvi::test
