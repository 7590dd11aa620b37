#pragma once
// What the copies and moves of the file operations create, told as they create it, for a
// journaled operation that records it.

#include "platform/fs/fsresult.h"

#include <QString>
#include <QStringList>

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
// looked at leaves its mount folder of the system disk at the same path, and a file created
// there would lie hidden under the card once it is back (and keep an exFAT card from being
// mounted there again). While a CheckPlacements lives, every entry the file operations of any
// thread create (a copied or moved file's temporary, a whole-file write's temporary, a folder
// or link made) is looked at on its own descriptor (a folder or link: right after it is made)
// before anything is written into it; one the check does not allow is removed at once, only
// when it is still that very entry, and its creation fails as a drive not ready.
class PlacementCheck
{
public:
    virtual ~PlacementCheck() = default;
    // The entry just made at path (as the caller named it) stands on device: true where it may.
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
    const PlacementCheck* m_previous;
};

} // namespace zv
