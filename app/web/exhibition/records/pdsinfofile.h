#pragma once
// The exhibition settings file pdsinfo.afi in the album's information folder: the
// information-file signature, the site settings, PageCount, all 151 page records and all
// 300 picture records, little-endian without padding, texts as a 2-byte byte count and
// CP932 bytes. The reader fits the stored picture settings to the album's current
// pictures; the writer goes through a temporary file renamed into place, so a failed
// save leaves the earlier file as it was.

#include "app/web/exhibition/records/pdsrecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zv {

inline constexpr const char* kPdsInfoFileName = "pdsinfo.afi";

// AlbSFolder/pdsinfo.afi; empty without an information folder.
QString PdsInfoPath(const QString& albSFolder);

// The file's bytes for the records, or nothing when a text has no CP932 form.
std::optional<QByteArray> EncodePdsInfo(const PdsRecords& records);
// The records as stored (not yet fitted to an album), or nothing when the bytes are not a
// whole file of this kind: a foreign signature, a record cut short, a text running past
// the end.
std::unique_ptr<PdsRecords> DecodePdsInfo(const QByteArray& bytes);

// Reads the file and fits it to the album. 0 when read; 1 when there is no information
// folder, no file, a foreign signature or a damaged file, and then nothing in `records`
// changed (the caller sets the defaults).
int LoadPdsInfo(PdsRecords& records, const PdsAlbum& album);

// Completes the file-name fields from the picture numbers, copies the first page's top
// comment into an album without a comment (setting albumEdited), and writes the file.
// 0 when written; 1 when there is no information folder, a picture number lies outside
// 0 to 300, or writing failed (the earlier file is then unchanged); *why (when given)
// then says why, in words for the user.
int SavePdsInfo(PdsRecords& records, const PdsAlbum& album, bool& albumEdited, QString* why = nullptr);
// The file's bytes as SavePdsInfo would write them now, with the records and the album's
// comment left as they are (a write beside the editor's window); nothing, with why, when a
// picture number or a text cannot be stored.
std::optional<QByteArray> PdsInfoBytesNow(const PdsRecords& records, const PdsAlbum& album, QString* why);

// The stored picture count as decimal text, the stored site settings replacing
// records.PdsInfo; empty when the file cannot be read.
QString pdstpr_pn(PdsRecords& records, const PdsAlbum& album);

} // namespace zv
