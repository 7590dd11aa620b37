#pragma once
// The value tables of the site's three page kinds: entry n replaces the placeholder n of
// the page's template. Display pages (28 entries) lay out the framed picture with its title
// and comment in the class's fixed height, choosing in automatic layout the table width and
// the comment font and writing them back into the picture's settings; enlarged pages and
// thumbnail pages have 24 entries. Every text the user typed is HTML-escaped; a character
// CP932 cannot hold is left to the page writer. Widget-free.

#include "app/web/exhibition/records/pdsrecords.h"

#include <QStringList>

namespace zv::exhibition {

// Picture index i (0 <= i < PicCount), class "F", "E" or "L".
QStringList DisplayPageValues(PdsRecords& records, const orvi::PictureTable& pics, int i, const QString& screenClass);
QStringList EnlargedPageValues(const PdsRecords& records, const orvi::PictureTable& pics, int i,
                               const QString& screenClass);
// Thumbnail page p (0 <= p < PageCount). The page colours are limited to 0..0xFFFFFF in place.
QStringList ThumbnailPageValues(PdsRecords& records, const orvi::AlbumInfo& album, const orvi::PictureTable& pics,
                                int p);

// The link from the site root to the top page, both full paths: "../" for every folder level
// of the root below the shared part, then the rest of the top page's path.
QString TopPageLink(const QString& rootFolder, const QString& topLinkFile);

} // namespace zv::exhibition
