#pragma once
// PreviewCheckRecord: the pictures of an album whose thumbnails came from their Exif previews
// and whose data is not checked yet, kept on disk so that what a close, another open, a pulled
// card or a kill interrupts is taken up at the album's next open. Each entry names a picture
// file by name, size and modification time: a file replaced since is not the one recorded (its
// thumbnails are made anew, and checked anew where a preview serves them), and the entry is
// dropped. An entry goes once its picture is checked, the file once none is left.
//
// The record lies in the program's data folder ("PreviewChecks", one file an album named by a
// digest of the album folder and its information folder, both written in it too): the album's
// information folders hold only the files the album's layout names (the open deletes any other
// file of its sFolder), and the album folder itself is the user's. Written to a temporary file
// and renamed into place. Thread-safe: each change reads, changes and writes the file under one
// lock of the process.

#include "control/base/controlstate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvi {

// A picture file as it stood when recorded.
struct CheckedFile
{
    QString name;
    qint64 size = -1; // -1: it could not be looked at
    qint64 modifiedNs = 0;

    bool known() const { return size >= 0; }
    bool operator==(const CheckedFile&) const = default;
};

class PreviewCheckRecord
{
public:
    // The record of the album in albumFolder whose information lies in infoFolder; none (every
    // call does nothing) without a data folder.
    PreviewCheckRecord(const QString& dataFolder, const QString& albumFolder, const QString& infoFolder);

    // The record of the album open in state; none for an album whose information is thrown
    // away at its close (opened without a stock folder), whose checks end with it.
    static PreviewCheckRecord of(const ControlState& state);

    bool kept() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }

    // The named picture file of the album as it stands now.
    CheckedFile identify(const QString& name) const;

    // The entries recorded; none where the record is absent or not ours.
    QList<CheckedFile> entries() const;
    // Records the files as given, beside what is recorded (an entry of the same name is
    // replaced), flushed to the disk before it answers. False, with the reason in why, when it
    // could not be written.
    bool add(const QList<CheckedFile>& files, QString* why = nullptr);
    // Drops the entries that are exactly the files given; the record goes with its last entry.
    // Not flushed: an entry that comes back after a crash is only checked once more.
    bool remove(const QList<CheckedFile>& files);

private:
    bool write(const QList<CheckedFile>& entries, bool durable, QString* why) const;

    QString m_albumFolder;
    QString m_infoFolder;
    QString m_path;
};

} // namespace orvi
