#pragma once
// The check of every strip or tile of a TIFF held whole, made whichever part is wanted, so that
// each road (the whole picture, a reduced copy, any rectangle) fills the same damaged parts and
// gives the same note. Internal to the TIFF reader.

#include "platform/imaging/tiffparts.h"

namespace zv::tiff {

// A deflate part is inflated to its end in pieces of this size to check its checksum.
constexpr qint64 kInflatePiece = qint64(64) << 10;

// The parts held whole that are damaged: of deflate data, those whose stream fails or whose
// checksum does not hold; of LZW data, those whose codes decode to more bytes than the part's
// rows hold; of other data (and LZW data whose codes hold), those libtiff's decode refuses,
// decoded as the readers decode them (strips of samples together row by row, other parts
// whole), so that a part is read only once it is known to decode and every road shows the same
// parts. Uncompressed data decodes whatever its bytes are; old-style JPEG, which libtiff decodes
// only in order, is left to its read. What was found is kept for the file open on `device`
// (see checkedfiles.h): its next rectangle checks nothing again.
struct Damage
{
    std::vector<bool> parts; // true: the part is damaged
    // Of deflate data: every part held whole inflates to exactly the bytes of its rows.
    bool exactDeflate = false;
};
Damage findDamage(QIODevice* device, TIFF* tif, const Form& form, bool byRows, const Parts& parts);

} // namespace zv::tiff
