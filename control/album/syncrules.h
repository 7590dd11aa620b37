#pragma once
// The decisions of synchronising an album's records with its folder, free of files and widgets:
// how a record compares with the file of its name (unchanged, re-saved, rotated, gone), which
// files may be the renamed file of a record, the texts and answers of the rename prompt, the
// shooting-date order of new pictures, the compaction of the picture table and which files of the
// information sub-folders are strays. Callers pass in what they read from the disk; the pixel size
// is asked for through a callback so that a picture is decoded only where a rule needs it.

#include "control/base/pictureinfo.h"

#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvi {

// How a record compares with the present file of its name.
enum class RecordCheck {
    Missing,    // not the record's picture any more
    Unchanged,  // keep the record as it is
    Resaved,    // same picture re-saved: take the new time and length
    Rotated,    // re-saved turned by a right angle: also exchange width and height
    Replaced,   // another picture under the name (edited elsewhere): read again as a new picture, its texts kept
    Unreadable, // the file became empty or cannot be read: the record stays where it is, as it is
};

// One ordinary file of a folder, as a listing gives it.
struct FolderFile
{
    QString name;
    qint64 size = 0;
    double modified = 0; // date value of the modification time
};

// A picture file of the folder that has no record yet.
struct NewPicture
{
    QString name;
    QString fileType;
    double modified = 0;
    double takeDate = 0;
    qint64 size = 0;
};

using InvDispFlags = std::array<bool, kMaxPictures>;
using SlotMarks = std::array<bool, kMaxPictures>;
using PixelSizeReader = std::function<std::optional<QSize>()>;

class SyncRules
{
public:
    // Whole seconds of a date value, the fraction of a second cut off like a file time's
    // (the time of day of a negative date value counts forward).
    static int64_t wholeSeconds(double date);
    // Number of hour boundaries between two times, without sign.
    static int64_t hourDistance(double a, double b);
    // (fileTime - stored) in whole seconds reduced into 0..899.
    static int quarterHourRemainder(double fileTime, double stored);

    // The record against the present file of its name (length and time as read from the disk).
    static RecordCheck checkRecord(const PictureInfo& rec, qint64 length, double modified, bool picExtension,
                                   bool oldAlbum, const PixelSizeReader& pixelSize);
    // Length, time and pixel size of a file fit a record whose file is gone (the caller has made
    // sure that no record names the file).
    static bool isRenameCandidate(const PictureInfo& rec, const FolderFile& file, const PixelSizeReader& pixelSize);

    // Texts of the rename question ("変更ファイル名選択").
    static QString renameTitle();
    static QString renamePrompt(const PictureInfo& rec, const QString& modifiedText, const QStringList& candidates);
    static QString notNumberMessage();
    static QString rangeMessage(int candidateCount);

    enum class AnswerKind { Cancelled, NotNumber, OutOfRange, Chosen };
    struct RenameAnswer
    {
        AnswerKind kind = AnswerKind::Cancelled;
        int index = -1; // 0-based candidate when Chosen
    };
    static RenameAnswer parseRenameAnswer(const QString& text, int candidateCount);

    // The one notice of an open that read pictures changed elsewhere again as new pictures
    // (readAgain) and kept the records of pictures whose files became empty or unreadable.
    static QString changedFilesTitle();
    static QString changedFilesMessage(const QStringList& readAgain, const QStringList& unreadable);

    // The notice shown when the folder holds more pictures than an album can ("写真枚数オーバー").
    static QString limitTitle();
    static QString limitMessage(bool writableDisk, int picNoInFolder);

    // Sorts new pictures by shooting date with the exchange sort the albums were always sorted
    // with (equal dates are not exchanged, but an exchange may carry an entry past its equals).
    // compare answers 1 when the first date is later, 0 when equal, -1 when earlier.
    static void sortByTakeDate(QList<NewPicture>& entries, const std::function<int(double, double)>& compare);

    // The record that a new picture file starts with.
    static PictureInfo newRecord(const NewPicture& entry, QSize pixelSize);

    // Moves the kept records of slots 0..count-1 to the front in their order, each InvDispFile
    // flag with its record, and blanks every slot after them. Answers the number kept.
    static int compact(PictureTable& pictures, InvDispFlags& invDisp, const SlotMarks& keep, int count);
    // The same for any other table kept beside the records.
    template <typename T> static int compactSlots(std::array<T, kMaxPictures>& table, const SlotMarks& keep, int count)
    {
        int w = 0;
        for (int i = 0; i < count && i < kMaxPictures; ++i) {
            if (!keep[i])
                continue;
            if (w != i)
                table[w] = std::move(table[i]);
            ++w;
        }
        for (int i = w; i < kMaxPictures; ++i)
            table[i] = T();
        return w;
    }

    // An OriginFileName that carries nothing: empty, one blank or one full-width blank.
    static bool isBlankOriginName(const QString& name);

    // The names of the files sFolder and rFolder should hold, made once per open and then
    // looked up for each file of the folder (letter case ignored). thumbNames are the file
    // names of the records' thumbnail base paths, rotatedNames those of their corrected-copy
    // paths; empty names stand for nothing.
    static QSet<QString> sFolderNames(const QStringList& thumbNames);
    static QSet<QString> rFolderNames(const QStringList& rotatedNames);
    // Which files of sFolder and rFolder belong to the album (information files always do).
    static bool keepInSFolder(const QString& fileName, const QSet<QString>& expected);
    static bool keepInRFolder(const QString& fileName, const QSet<QString>& expected);

    // The sum of the records' FileSize, held within the 32-bit field.
    static int32_t totalSize(const PictureTable& pictures, int count);
};

} // namespace orvi
