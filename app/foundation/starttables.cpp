/*
 * Fills the shared start tables in a single call: the picture extensions and their count, every
 * trash slot marked free, the zoom steps, the paper table through PrintTables, and the bookshelf
 * search items, whose choices start empty. It also fixes the search result size and selects the
 * first item.
 */
#include "app/foundation/starttables.h"

namespace zv {

void StartTables::InitTables()
{
    PicExt = {QStringLiteral("jpg"),  QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("wmf"),
              QStringLiteral("ico"),  QStringLiteral("cur"), QStringLiteral("tif"), QStringLiteral("png"),
              QStringLiteral("jpeg"), QStringLiteral("tiff")};
    // The count is taken from the list just built, so the two cannot disagree; with the list above
    // it is 10.
    PicExtN = int(PicExt.size());
    // All 1000 slots start free; a slot holding any other value counts as taken.
    TrashNos.fill(kTrashFree);
    // Eleven steps fill the eleven-slot array exactly; a shorter list would leave zeros at its
    // end.
    RealSizeMagList = {10, 25, 50, 75, 100, 125, 150, 200, 400, 800, 1600};
    print.InitPaperSizeTable();

    static const char16_t* const items[][2] = {
        {u"FileName", u"ファイル名"},
        {u"FileType", u"拡張子"},
        {u"OriginalFileName", u"元ファイル名"},
        {u"FileName≠OriginalFileName", u"ﾌｧｲﾙ名変更"},
        {u"TrimFile", u"ﾄﾘﾐﾝｸﾞされている"},
        {u"ModifiedDate", u"変更日時"},
        {u"TakeDate", u"撮影日時"},
        {u"Width", u"幅(ﾋﾟｸｾﾙ)"},
        {u"Height", u"高さ(ﾋﾟｸｾﾙ)"},
        {u"Width×Height", u"面積(幅×高さ)"},
        {u"FileSize", u"ファイル容量"},
        {u"Title", u"タイトル"},
        {u"Comment", u"コメント"},
        {u"PicModified", u"加工された"},
        {u"Fliped", u"鏡像反転"},
        {u"Rrectangular", u"直角回転"},
        {u"RotAngle(free)", u"自由角度回転"},
        {u"Intensity", u"明るさ補正"},
        {u"Contrast", u"ｺﾝﾄﾗｽﾄ補正"},
        {u"Gamma", u"ガンマ補正"},
        {u"Hue", u"色補正"},
        {u"Saturation", u"色飽和度補正"},
        {u"Sharpen", u"ｼｬｰﾌﾟﾈｽ補正"},
    };
    // Cleared first, so a second call rebuilds the list instead of appending a second copy.
    SearchItems.clear();
    // Each item starts with MatchMode 0 and invalid conditions, so no search choice survives a
    // rebuild.
    for (const auto& item : items)
        SearchItems.append({QString::fromUtf16(item[0]), QString::fromUtf16(item[1]), 0, {}, {}});
    SearchResultMax = 300;
    SearchItemNo = 0;
}

} // namespace zv
