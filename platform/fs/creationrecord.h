#pragma once
// What the copies and moves of the file operations create, told as they create it, for a
// journaled operation that records it.

#include "platform/fs/fsresult.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace zv {

// What a journaled operation keeps of the entries the file operations of one thread create, so
// that the recovery of a killed run removes exactly those: each one's exact path before it is
// created (a failure stops the creation), then its identity (type 'f', 'd' or 'l', device and
// inode) once it exists, before anything is written into it. The copies and moves create what
// they write under names of their own (a temporary, a file inside a temporary folder) and only
// rename into place: the names told are never a finished target.
class CreationRecorder
{
public:
    virtual ~CreationRecorder() = default;
    virtual FsResult planned(const QString& path) = 0;
    // The exact paths of many entries about to be created, told before any of them is (a
    // failure stops the creation); planned() is still called for each as it is made. A
    // recorder may keep them at once, so that planned() has nothing more to keep for those.
    virtual FsResult plannedAhead(const QStringList& /*paths*/) { return FsResult::success(); }
    virtual FsResult made(const QString& path, char type, quint64 device, quint64 inode) = 0;
    // The entry planned at path was not made (something stood there already).
    virtual void abandoned(const QString& path) = 0;
};
// Tells recorder of every entry the copies and moves of the calling thread create while it lives.
class RecordCreations
{
public:
    explicit RecordCreations(CreationRecorder* recorder);
    ~RecordCreations();
    RecordCreations(const RecordCreations&) = delete;
    RecordCreations& operator=(const RecordCreations&) = delete;

private:
    CreationRecorder* m_previous;
};

// Where an operation's new entries may stand: a card pulled a moment after its folders were
// looked at leaves its mount folder of the system disk at the same path, and a file created or
// renamed there would lie hidden under the card once it is back (and keep an exFAT card from
// being mounted there again). While a CheckPlacements lives, every entry the file operations of
// any thread create or rename into a folder (a copied or moved file's temporary and its rename,
// a whole-file write, a folder or link made, a plain rename) goes through a handle on that
// folder, proved on the device its checks allow before the entry is made or renamed relative to
// it: a card pulled after the proof fails the step across devices instead of landing on the
// system disk. A created entry is also looked at on its own descriptor (a folder or link: right
// after it is made) before anything is written into it; one the checks do not allow is removed
// at once, only when it is still that very entry, and the step fails as a drive not ready.
// Several checks may be in force at once (an operation's, each open album's): every one is asked.
class PlacementCheck
{
public:
    virtual ~PlacementCheck() = default;
    // An entry at path (as the caller named it) stands on device (the entry's own, or the
    // folder's that is to hold it): true where it may.
    virtual bool allows(const QString& path, quint64 device) const = 0;
};
class CheckPlacements
{
public:
    explicit CheckPlacements(const PlacementCheck* check);
    ~CheckPlacements();
    CheckPlacements(const CheckPlacements&) = delete;
    CheckPlacements& operator=(const CheckPlacements&) = delete;

private:
    const PlacementCheck* m_check;
};

// Whether an entry at path, told on device, lies on the drive `expected` where top (a folder at
// or above it) is: on it, or inside a file system mounted below top (which holds its own
// entries). A file may tell the device of its layer (an overlay) while the folder that holds it
// is on the drive: the folders on the way are asked then.
bool placedOnDrive(const QString& path, quint64 device, const QString& top, quint64 expected);

// A folder bound to the file system it stood on when bound (an open album's): while the binding
// lives nothing is made or renamed in it or below it once the folder stands elsewhere (its card
// pulled, its mount folder left standing on the system disk), so no save of the album lands
// there. The same file system back (by UUID or label) under another device number, as from
// another card reader, is the folder's again.
class FolderOnItsDrive : public PlacementCheck
{
public:
    explicit FolderOnItsDrive(const QString& folder);
    ~FolderOnItsDrive() override;
    FolderOnItsDrive(const FolderOnItsDrive&) = delete;
    FolderOnItsDrive& operator=(const FolderOnItsDrive&) = delete;
    const QString& folder() const { return m_folder; }
    // The folder stands on its recorded file system now.
    bool inPlace() const;
    bool allows(const QString& path, quint64 device) const override;

private:
    // The recorded file system stands at the folder now, under any device number.
    bool recordedHere() const;
    QString m_folder;          // as the caller named it, cleaned
    QString m_real;            // where it led when bound (through a link on the way)
    QString m_fileSystem;      // its file system's name (UUID or label); empty where none is known
    mutable quint64 m_device;  // the device it is on now (a card back under another one)
    mutable std::mutex m_lock; // m_device, asked on any thread that writes
    bool m_bound = false;      // a folder stood there when bound
    std::optional<CheckPlacements> m_check;
};

} // namespace zv
