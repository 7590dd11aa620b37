#pragma once
// The lens and the digital-zoom ratio drawn from a picture's Exif data where the standard
// tags do not carry them: each camera maker's private maker note is read by a rule chosen
// by the Make text. Pure functions over the tag lists of ExifReader::ReadExifTags; any
// maker note, however damaged, gives a result and touches no byte outside itself.

#include "platform/exif/exifreader.h"

#include <QString>

namespace zv {

struct LensInfo
{
    QString title;     // "レンズ焦点距離範囲" or "レンズ情報"
    QString text;      // shown beside the title
    QString modelName; // a lens model name
    // The maker is one the decoding knows and its rule ended normally (also with nothing
    // to show). Texts set before a failure are kept.
    bool ok = false;
};

// The camera window compares the Make, Model and Software texts without regard to case
// and joins a focal-length range with "-"; the camera table takes case into account and
// joins with " -".
enum class LensVariant { Window, Table };

LensInfo DecodeMakerNoteLens(const exif::ExifTagLists& tags, LensVariant variant = LensVariant::Window);

// The digital-zoom ratio: the Exif tag's "n/d" text, "1" for no zoom, "2", or "" when
// none is found.
QString DecodeDigitalZoom(const exif::ExifTagLists& tags);

// A number as "#0.00" / "#0.0" / "#0" write it: at least one digit before the point,
// rounded. Empty for a value that cannot be shown (not finite or beyond 10^15).
QString fixedText(double value, int decimals);

} // namespace zv
