#pragma once
// The internal trash: the program's own folder of deleted pictures (distinct from the
// desktop's trash), its table of entries and the synchronisation of that table with the
// files actually present. An entry with trash number n and name f keeps
//   the picture        <TrashFolder>/f with "{nnnn}" before its last dot
//   its thumbnails     the control's thumbnail names of that trash name, in sFolder
//   its corrected copy the control's corrected-copy name of that trash name, in rFolder
// The file TrashInfo.afi is the truth: commands sync (or load) before they use the table
// and save after they change it. Moves inside the trash never replace a file. UI thread.

#include "app/foundation/pathhelpers.h"
#include "app/foundation/trashinfofile.h"

#include <QList>
#include <QString>

#include <functional>

namespace zv {

// The trash's folders, set once by the start-up.
struct TrashFolders
{
    QString TrashFolder;   // <data folder>/TrashPicFolder3
    QString TrashSFolder;  // <TrashFolder>/sFolder (hidden)
    QString TrashRFolder;  // <TrashFolder>/rFolder
    QString TrashInfoFile; // <TrashSFolder>/TrashInfo.afi

    static TrashFolders inDataFolder(const QString& dataFolder);
};

class InternalTrash
{
public:
    // `trashNos` is the start tables' TrashNos (all 9999 at start); the trash keeps a
    // reference to it, to the folders and to the picture types.
    InternalTrash(const TrashFolders& folders, TrashNumbers& trashNos, const PictureTypes& types);

    int16_t TrashN() const { return m_trashN; }
    const TrashNumbers& TrashNos() const { return m_trashNos; }
    const TrashEntries& Entries() const { return m_entries; }
    // For the commands that move pictures in and out; they keep TrashN entries in use.
    TrashEntries& Entries() { return m_entries; }
    TrashNumbers& TrashNos() { return m_trashNos; }
    void setTrashN(int16_t n) { m_trashN = n; }

    // Reads TrashInfo.afi; a missing sFolder or file, a foreign or damaged file gives an
    // empty trash (TrashN 0; numbers and records in memory stay as they were).
    void LoadTrashInfo();
    // Makes the hidden sFolder when needed and writes TrashInfo.afi (through a temporary
    // file), then TextTarshInfo.txt. False when TrashInfo.afi was not written.
    bool SaveTrashInfo();
    // Why the last SaveTrashInfo failed, in the user's words (its own reason, never that of
    // another write); empty after a save that worked.
    const QString& SaveFailure() const { return m_saveFailure; }
    // Writes TextTarshInfo.txt (through a temporary file); failures are silent.
    void WriteTrashInfoText();
    // Brings the table in line with the trash folder: drops entries whose picture is gone,
    // adopts stray pictures, removes derived files that belong to no entry, and saves when
    // the table changed. False when a stray picture could not be renamed; what was done
    // before stays, and the table is not saved.
    bool SyncTrashInfo();

    // f with "{" n in four digits "}" before its last dot (appended without a dot, or when
    // a "/" comes after the last dot); empty for an empty f or n outside 0..999.
    static QString GetTrashFileName(int n, const QString& f);

    // Deletes the chosen entries (positions, ascending) for good: the picture, then its
    // thumbnails and corrected copy. An entry whose picture file stays keeps its place (and
    // its derived files); the others leave the table, which closes up and is saved.
    struct Deletion
    {
        QList<int> kept;   // chosen positions (before the deletion) whose picture stayed
        bool saved = true; // false when TrashInfo.afi could not be written
    };
    Deletion DeleteTrashPictures(const QList<int>& chosen);
    // Deletes every file of the trash folder, its sFolder and its rFolder (the folders
    // stay) and empties the table. False when a file could not be deleted.
    bool EmptyTrash();
    // Takes the entries at the given positions out of the table: the others close up in
    // their order, the places freed at the end get the free number and an empty record.
    void removeEntries(const QList<int>& positions);
    // Bytes of an entry's picture in `folder`; with an empty `limit`, also of its three
    // thumbnails and its corrected copy. Missing files count 0.
    qint64 GetTrashEntrySize(const QString& folder, int n, const QString& f, const QString& limit) const;

private:
    bool numberInUse(int n) const;
    // The lowest number not in use whose trash name for `fileName` names no file in the
    // folder; -1 when there is none.
    int freeNumberFor(const QString& fileName) const;
    bool adoptStray(const QString& name);
    void removeStrayDerivedFiles();
    // Keeps the entries `keep` accepts (asked once for each position, in order): they close
    // up in their order, the places freed at the end get the free number and an empty record.
    void keepEntries(const std::function<bool(int)>& keep);

    TrashFolders m_folders;
    TrashNumbers& m_trashNos;
    const PictureTypes& m_types;
    int16_t m_trashN = 0;
    QString m_saveFailure;
    TrashEntries m_entries;
};

} // namespace zv
