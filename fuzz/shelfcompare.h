#pragma once
// A bookshelf's records compared field by field, as the round-trip targets compare what was
// read with what the first save reads back (see roundtrip.h).

#include "app/bookshelf/bookshelfrecords.h"
#include "fuzz/roundtrip.h"

namespace zv::fuzz {

inline bool sameBook(const BookInfo& a, const BookInfo& b)
{
    return a.AlbFolder == b.AlbFolder && a.ThumbnailFileName == b.ThumbnailFileName && a.ThumbL == b.ThumbL &&
           a.ThumbT == b.ThumbT && a.ThumbW == b.ThumbW && a.ThumbH == b.ThumbH && a.ThumbFileNo == b.ThumbFileNo &&
           a.PicInfoNo == b.PicInfoNo && a.AlbTitle == b.AlbTitle && a.AlbComment == b.AlbComment &&
           sameBits(a.AlbDate, b.AlbDate) && a.PicN == b.PicN && a.TotalSize == b.TotalSize &&
           a.IndexPicNo == b.IndexPicNo && a.ReadOnlyAlb == b.ReadOnlyAlb && sameVariant(a.ExAlbInfo0, b.ExAlbInfo0) &&
           sameVariant(a.ExAlbInfo1, b.ExAlbInfo1);
}

inline bool sameHeader(const BookShelfHeader& a, const BookShelfHeader& b)
{
    return a.BookShelfInstanceNo == b.BookShelfInstanceNo && a.BookShelfName == b.BookShelfName &&
           a.BookShelfRootFolder == b.BookShelfRootFolder && a.BookN == b.BookN &&
           a.BookShelfTotalPicN == b.BookShelfTotalPicN && a.BookOrder == b.BookOrder &&
           a.BookShelfTitleDisp == b.BookShelfTitleDisp && a.BookShelVolumeName == b.BookShelVolumeName;
}

} // namespace zv::fuzz
