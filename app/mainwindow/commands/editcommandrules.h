#pragma once
// Widget-free steps the picture editing commands share: the picture set, the question
// whether all selected pictures change, the size of the work picture, the free-space text
// of the failure ending, the new record of a made copy, and the records a copy made into
// the open album replaces; the load of the work picture. Stateless.

#include "control/base/pictureinfo.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvi {
class IORVI;
}

namespace zv {

class StdPicture;

// CollectEditPictures: the selected pictures and the focus picture, ascending, movies left out.
QList<int16_t> CollectEditPictures(orvi::IORVI& orvi, int focusPicNo);
bool isMovieType(const QString& fileType);
// The Yes/No question's text; what is "回転角で回転" or "補正係数で補正" and the last line
// say which command asks.
QString editAllQuestion(const QList<int16_t>& pictures, int focusPicNo, const QString& what, const QString& lastLine);
// The work picture's size for a picture of `picture` pixels on a screen of `screen`
// pixels: reduced to cover the screen only when larger in both directions. factor is the
// full width over the reduced one (1 when not reduced).
QSize workPictureSize(QSize picture, QSize screen, double& factor);
// The work picture of the file at path (a picture tool's preview): decoded only as large as
// its work size needs, then resized to it. False when it cannot be read.
bool loadWorkPicture(const QString& path, QSize screen, StdPicture& picture, double& factor);
// "#,000,000" of a byte count: thousands separators, at least seven digits.
QString formatFreeBytes(double bytes);
// The failure ending's warning, or empty when 3,000,000 bytes or more are free.
QString freeSpaceWarning(double freeBytes);
// The record of a copy made into another folder's information.
orvi::PictureInfo newCopyRecord(const QString& fileName, double modifiedDate, int32_t fileSize,
                                const orvi::PictureInfo& source);
// Records copies just made in `folder` (not the open album) in its information, or in its
// stock folder's. A copy that replaced a same-named picture takes that record's place (one
// record per name) and the index picture keeps naming the same picture. A folder with no
// information gets new information, the copies' dates written into them first when
// writeDates. False with nothing written when the information cannot take them all, or
// when it exists but cannot be read: a damaged file is never written over.
bool RecordCopiesInFolder(orvi::IORVI& orvi, const QString& folder, const QStringList& names,
                          const QList<orvi::PictureInfo>& sources, bool writeDates);

// The copies just added into the open album stand at `copies`; every other record of one
// of their names stands for the file they replaced. Each such record once, ascending.
QList<int16_t> replacedRecords(const QStringList& names, const QList<int16_t>& copies);

} // namespace zv
