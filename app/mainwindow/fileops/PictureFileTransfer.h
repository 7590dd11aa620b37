#pragma once
// PictureFileTransfer: moves or copies pictures of the open album into a target folder
// together with their derived files: the two thumbnails and the older bitmap thumbnail
// and the corrected copy (from the source's information folder into the target's, named
// after the picture's name in the target) and the display copy (into the target's
// pFolder, when the target keeps its information in its own folder).
//
// plan() lists the file operations and the space they need before anything changes;
// run() carries them out picture by picture. A picture file is never written over: when
// it cannot be moved or copied, its derived files stay where they are and the picture
// is reported as not arrived, so its record stays with the source. Derived files, which
// can always be made again, replace stale ones of the same name in the target.
// rollBack() undoes a run whose target information could not be written. UI thread.

#include "app/mainwindow/fileops/PictureTransferChecks.h"
#include "platform/fs/fsresult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

struct TransferFolders
{
    QString sourceFolder;     // the open album's folder
    QString sourceInfoFolder; // its information folder (the album or its stock folder)
    QString sourcePFolder;    // the display-copy folder of the source information folder
    QString targetFolder;
    QString targetInfoFolder; // the target's stock folder, else the target folder
    bool sourceInStock = false;
    bool targetInStock = false;
};

struct PlannedFile
{
    enum class Kind { Picture, Thumbnail, Corrected, Display };
    int listPos = 0;
    Kind kind = Kind::Picture;
    QString source;
    QString target;
    bool readOnly = false;
    qint64 size = 0;
};

class PictureFileTransfer
{
public:
    PictureFileTransfer(PictureOp op, const TransferFolders& folders, const QStringList& sourceNames,
                        const QStringList& destinationNames, int aviExcuteEnable);

    // Lists the operations of the existing files, the bytes the target drive must take and
    // the derived bytes that enter or leave the stock.
    void plan();
    const QList<PlannedFile>& files() const { return m_files; }
    qint64 neededBytes() const { return m_needed; }
    // 1: into the stock, 2: out of it (move only), 0: neither.
    int stockDirection() const { return m_stockDirection; }
    // Signed change of the stock's total size that a complete run makes.
    qint64 stockDelta() const;

    // The refusal when the target drive lacks room: needed bytes plus 100,000 against
    // the available bytes (-1 unknown counts as none).
    TransferRefusal spaceRefusal(qint64 availableBytes) const;

    // Creates the target folder and its hidden sFolder, rFolder (and for a target that
    // keeps its own information pFolder, for a move); false when the target or its
    // information folders cannot be made.
    bool prepareTarget();

    // Carries the plan out; progress(list position + 1) before each picture. Returns one
    // flag per picture: its file arrived (or had none to carry).
    // Each file is carried on a thread of the jobs while the window paints, one after
    // another in the plan's order; a carrying runs to its end even when the program ends.
    // stepAllowed (when given) is asked before each file: on false the run stops there, the
    // pictures not carried yet reported as not arrived, and stopped() says so.
    QList<bool> run(const std::function<void(int)>& progress = {}, const std::function<bool()>& stepAllowed = {});
    bool stopped() const { return m_stopped; }
    // One flag per picture: it has a usable name, so run() will try to carry it.
    QList<bool> planned() const;
    // The source names of the pictures that did not arrive.
    QStringList failedNames() const;
    // The same, each with why it stayed (the system's reason in the user's words), one
    // picture a line, for the message that names them.
    QStringList failedNamesWithReasons() const;
    // Moves back (move) or removes (copy) what run() put into the target; false when a
    // moved picture could not go back (it stays in the target).
    bool rollBack();

    // The path of a file as it stands on disk: the path itself, else the entry of its
    // folder that matches the last part ignoring case; empty when there is none.
    static QString existingFile(const QString& path);

private:
    void planFiles();
    FsResult carry(const PlannedFile& file);
    void addFile(int listPos, PlannedFile::Kind kind, const QString& source, const QString& target, bool countNeeded);

    PictureOp m_op;
    TransferFolders m_f;
    QStringList m_sourceNames;
    QStringList m_destinationNames;
    int m_avi = 0;
    QList<PlannedFile> m_files;
    QList<int> m_unusable;
    qint64 m_needed = 0;
    qint64 m_stockBytes = 0;
    int m_stockDirection = 0;
    QList<PlannedFile> m_done;
    QList<bool> m_arrived;
    QList<FsResult> m_why; // per picture: why it did not arrive
    QList<QString> m_createdFolders;
    bool m_stopped = false;
};

} // namespace zv
