#pragma once
// What proves an entry on the disk the one seen before, for every record the program keeps of
// what it made or moved (an operation's journal and write log, a maker's record, a copied
// folder). A file system is named by what survives its mounts (fileSystemName: its UUID or
// label, else its mount), never by its device number alone, which changes at each mount; an
// entry by its inode there, its birth time where the file system keeps one, and (a file) its
// size, modification and change times. An inode freed and given at once to a new file of the
// same size and modification time (a restore by cp -p or tar, a file written in place with its
// time put back) has another change and birth time, which no user can set.

#include <QString>

#include <ctime>

struct statx;
struct statx_timestamp;
struct stat;

namespace zv::fs {

struct EntryIdentity
{
    enum class State { Unrecorded, Absent, Present };
    State state = State::Unrecorded; // Unrecorded: a record of an older version, or not taken
    char type = 'f';                 // 'f' a file, 'd' a folder, 'l' a symbolic link, 'o' anything else
    quint64 device = 0;              // the device number then; 0 where the record kept none
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    // The file system's name; empty where it was not recorded (a record of an older version,
    // or one that could not be named): its device number stands in for it then.
    QString fileSystem = {};
    qint64 changedNs = 0; // the change time (ctime); 0 where it is not known
    qint64 bornNs = 0;    // the birth time; 0 where the file system keeps none
    qint64 owner = -1;    // the owner's user id; -1 not recorded

    bool present() const { return state == State::Present; }
    // Its file system recorded by name.
    bool named() const { return present() && !fileSystem.isEmpty(); }
    bool operator==(const EntryIdentity&) const = default;
};

// Nanoseconds since the epoch: the one unit every record keeps its times in.
qint64 nanoseconds(const struct timespec& t);
qint64 nanoseconds(const struct statx_timestamp& t);

// How much of the identity is read: the file system's name costs a look at the mount table
// (kept within a FileSystemNameScope), which a caller that names it itself leaves out.
enum class Naming { WithFileSystem, WithoutFileSystem };

// What stands at path now, not following a link there (statx: inode, type, size, times, owner
// and birth time where the file system keeps one). Absent only when nothing stands there (the
// path or a folder on the way missing); what cannot be looked into is Unrecorded, never absent.
EntryIdentity entryIdentity(const QString& path, Naming naming = Naming::WithFileSystem);
// The same from what stat told of an entry (no birth time, no file system's name).
EntryIdentity entryIdentity(const struct stat& st);

// The same file system as recorded: by name where both have one, else by device number. A
// recorded identity with neither (a maker's record, which lies on the file system it names)
// says nothing against any. A name an earlier version gave by the device node counts as none.
bool fileSystemMatches(const EntryIdentity& recorded, const EntryIdentity& now);

// The same object as recorded, whatever was written into it since: the same type and file
// system, inode and, where both have one, birth time.
bool objectMatches(const EntryIdentity& recorded, const EntryIdentity& now);

// What may have happened to the entry since it was recorded.
enum class Since {
    Untouched, // nothing: its change time (where recorded) is the recorded one
    Renamed    // the recording program itself renamed it or changed its marks: a later change time
};
// The same entry as recorded: the same object and (anything but a folder) size and
// modification time. Untouched, a file's change time is the recorded one where the record has
// one (a file written in place with its length and time put back keeps its inode and birth);
// renamed since, its birth time, where both have one, proves it, else a change time no earlier.
// A folder's change time moves with every entry that comes or goes: it tells nothing there.
bool entryMatches(const EntryIdentity& recorded, const EntryIdentity& now, Since since = Since::Untouched);

// The step at which FAT and exFAT keep a file's modification time on the card: 2 s (exFAT's
// finer 10 ms part is one a camera or a driver in user space may leave out or not show).
constexpr qint64 kFatTimeStepNs = 2000000000LL;

// On a file system that numbers its files anew at each mount (numbersFilesAnew), where no inode
// proves anything: the entry at the place recorded is the one recorded there by what survives a
// mount, the file system by name, the type and (a file) its size and modification time at
// kFatTimeStepNs; its birth time too, at the same step, where both have one (the kernel's
// drivers keep it, a driver in user space shows none). A file of the same name put there
// since, of another size or time, is not it. The change time is none of it: these drivers make
// it up from the modification time at each mount. The caller vouches for the place.
bool placeMatches(const EntryIdentity& recorded, const EntryIdentity& now);

// How finely the file system that holds path keeps a file's modification time, in
// nanoseconds: 100 ns on NTFS, 10 ms on the kernel's exFAT, 2 s on FAT and on a file system in
// user space (exFAT there keeps whole seconds, FAT 2 s: the coarsest stands for any), 1 on the
// rest. 1 where it cannot be told.
qint64 timeGranularityNs(const QString& path);
// The same modification time as a file system of that granularity keeps it: a copy given the
// recorded time is stored truncated or rounded to that step.
bool sameTimeWithin(qint64 recordedNs, qint64 nowNs, qint64 granularityNs);

} // namespace zv::fs
