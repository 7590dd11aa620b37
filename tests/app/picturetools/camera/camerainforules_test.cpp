// The rows of the camera information window and the texts of the camera data table, from
// Exif data made by the test: the labels that depend on which tags are present, the value
// formats, the flash texts, the dates and what a value that cannot be computed gives.

#include "app/picturetools/camera/camerainforules.h"
#include "platform/text/datevalue.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"
#include "tests/app/picturetools/camera/camerafixture.h"
#include "tests/support/textchecks.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

namespace zv {
namespace {

using test::ExifBuilder;

// Parses the builder's JPEG in the given text style; a failed parse is reported without stopping
// the test and the lists come back as they are.
exif::ExifTagLists tagsOf(const ExifBuilder& b, exif::TagTextStyle style = exif::TagTextStyle::Window)
{
    exif::ExifTagLists t;
    EXPECT_TRUE(exif::ExifReader::parseExifTags(b.jpeg(), t, style));
    return t;
}

// Decodes the maker-note lens and the digital zoom from the same tags, as the window does, and
// builds its rows for the given path.
QList<CameraInfoRow> windowRows(const ExifBuilder& b, const QString& path = QStringLiteral("/photos/exif.jpg"))
{
    const exif::ExifTagLists t = tagsOf(b);
    return CameraInfoRules::rows(t, DecodeMakerNoteLens(t), DecodeDigitalZoom(t), path);
}

// An absent row yields a marked text instead of an empty one, so it can never pass for an expected
// empty value.
QString valueOf(const QList<CameraInfoRow>& rows, const QString& item)
{
    for (const CameraInfoRow& r : rows) {
        if (r.item == item)
            return r.value;
    }
    return QStringLiteral("<no row %1>").arg(item);
}

// The camera's Exif data with some Exif tags replaced or taken out.
ExifBuilder cameraWith(const QList<test::TagEntry>& replaced, const QList<uint16_t>& removed = {})
{
    // Removal runs before replacement: a tag both removed and replaced is appended at the end,
    // while a tag only replaced keeps its place in the list.
    ExifBuilder b = test::cameraExif();
    QList<test::TagEntry> kept;
    for (const test::TagEntry& e : b.exif) {
        if (!removed.contains(e.tag))
            kept << e;
    }
    for (const test::TagEntry& r : replaced) {
        bool found = false;
        // Every entry carrying the tag is overwritten, not just the first.
        for (test::TagEntry& e : kept) {
            if (e.tag == r.tag) {
                e = r;
                found = true;
            }
        }
        if (!found)
            kept << r;
    }
    b.exif = kept;
    return b;
}

TEST(CameraInfoRows, TheCamerasPictureInOrder)
{
    const QList<CameraInfoRow> rows = windowRows(test::cameraExif());
    // Twenty-two rows with the digital zoom as row 13; the zoom row is left out when its tag is
    // missing, as the last case of the next test shows.
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(rows[13].item, QStringLiteral("ディジタルズーム倍率"));
    const QString copied = CameraInfoRules::clipboardText(rows);
    EXPECT_TRUE(copied.startsWith(QStringLiteral("--- カメラ撮影情報 ---\r\n\r\n項目 : 値\r\n▼写真ファイル名▼ : "
                                                 "/photos/exif.jpg\r\n : \r\n▼カメラ情報▼ : \r\n")));
    EXPECT_TRUE(copied.endsWith(QStringLiteral("\r\n")));
    qsizetype at = 0;
    // Each line is searched after the last match and preceded by CRLF, so the lines must begin
    // lines of the copied text and come in this order.
    for (const char* line :
         {"メーカー名 : TESTCAM", "機種 : TC-1", "開放F値 : F2.8", "ISO感度 : 100", "フラッシュ : 発光(常時発光)",
          "ディジタルズーム倍率 : 150/100", "レンズ焦点距離[35mm換算値] : 6.30[38](mm)", "ﾚﾝｽﾞ絞り値, F値 : F2.8, F2.8",
          "露出時間, ｼｬｯﾀｰｽﾋﾟｰﾄﾞ(APEX値) : 1/125, 7.00", "有効な画像の幅 : 640(pixel)", "画像圧縮率 : 2/1(bit/pixel)",
          "オリジナル撮影日時 : 2005/01/02 13:45:10", "ディジタル化日時 : \r\n"}) {
        const qsizetype found = copied.indexOf(QStringLiteral("\r\n") + QString::fromUtf8(line), at);
        ASSERT_GE(found, 0) << line;
        // Starting one past the match lets the next line be found right after it.
        at = found + 1;
    }
    // The unknown maker leaves the two lens rows empty.
    EXPECT_EQ(rows[8].item + rows[8].value + rows[9].item + rows[9].value, QString());
}

TEST(CameraInfoRows, LabelsFollowTheTagsPresent)
{
    // This builder serves only to make entries through its member functions; its own tag lists
    // stay unused.
    ExifBuilder le;
    const struct
    {
        const char* what;
        ExifBuilder exif;
        const char* item;
        const char* value;
    } cases[] = {
        {"no ISO, no OECF", cameraWith({}, {34855}), "ISO感度", ""},
        {"OECF only", cameraWith({ExifBuilder::undefined(34856, QByteArray("\0\1\2\3\4\5\6\7\x08\x09", 10))}, {34855}),
         "光電変換関数(OECF)", "00 01 02 03 04 05 06 07-08 09"},
        {"ISO and OECF", cameraWith({ExifBuilder::undefined(34856, QByteArray("\0\1\2\3\4\5\6\7\x08\x09", 10))}),
         "ISO感度, 光電変換関数(OECF)", "100, 00 01 02 03 04 05 06 07-08 09"},
        {"no focal length", cameraWith({}, {37386}), "レンズ焦点距離[35mm換算値]", "[38](mm)"},
        {"no 35 mm value", cameraWith({}, {41989}), "レンズ焦点距離", "6.30(mm)"},
        {"aperture value only", cameraWith({}, {33437}), "レンズ絞り値", "F2.8"},
        {"F-number only", cameraWith({}, {37378}), "F値", "F2.8"},
        {"neither aperture", cameraWith({}, {37378, 33437}), "レンズ絞り値", ""},
        {"shutter speed alone", cameraWith({}, {33434}), "シャッタースピード(APEX値)", "7.00"},
        {"shutter speed 0", cameraWith({le.rational(37377, 0, 1, 10)}, {33434}), "シャッタースピード(APEX値)", "0.00"},
        {"1/4 s", cameraWith({le.rational(33434, 1, 4)}, {37377}), "露出時間", "0.25"},
        {"1/5 s", cameraWith({le.rational(33434, 1, 5)}, {37377}), "露出時間", "0.20"},
        {"1/6 s", cameraWith({le.rational(33434, 1, 6)}, {37377}), "露出時間", "1/6"},
        {"no exposure", cameraWith({}, {37377, 33434}), "露出時間", ""},
        {"flash 48", cameraWith({le.shorts(37385, {48})}), "フラッシュ", "不明 : 48"},
        {"flash 32", cameraWith({le.shorts(37385, {32})}), "フラッシュ", "フラッシュ機能なし"},
        {"flash 79", cameraWith({le.shorts(37385, {79})}), "フラッシュ", "発光 (常時発光､赤目補正､反射光検出)"},
        {"no flash", cameraWith({}, {37385}), "フラッシュ", ""},
        {"no width", cameraWith({}, {40962}), "有効な画像の幅", "(pixel)"},
        {"no compression", cameraWith({}, {37122}), "画像圧縮率", ""},
        {"a date that is none", cameraWith({ExifBuilder::ascii(36867, "0000:00:00 00:00:00")}), "オリジナル撮影日時",
         "0:00:00"},
    };
    // The label itself changes with the tags present, so looking up the expected label also checks
    // the label.
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(windowRows(c.exif), QString::fromUtf8(c.item)), QString::fromUtf8(c.value)) << c.what;
    // Without a zoom text the list has 21 rows and the focal length follows the flash.
    const QList<CameraInfoRow> noZoom = windowRows(cameraWith({}, {41988}));
    EXPECT_EQ(noZoom.size(), 21);
    EXPECT_EQ(noZoom[13].item, QStringLiteral("レンズ焦点距離[35mm換算値]"));
}

TEST(CameraInfoRows, AValueThatCannotBeComputedIsEmptyAndHidesNothing)
{
    ExifBuilder le;
    // Zero denominators and the other replaced values make these fields impossible to compute; the
    // row count must stay 22 so no row is dropped.
    const ExifBuilder bad =
        cameraWith({le.rational(33434, 0, 1), le.rational(37386, 63, 0), le.rational(37381, 3000, 1),
                    le.rational(33437, 28, 0), le.rational(37377, 1, 0, 10)});
    const QList<CameraInfoRow> rows = windowRows(bad);
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(valueOf(rows, QStringLiteral("露出時間, ｼｬｯﾀｰｽﾋﾟｰﾄﾞ(APEX値)")), QString());
    EXPECT_EQ(valueOf(rows, QStringLiteral("開放F値")), QString());
    // The combined aperture row keeps the one value that can still be computed.
    EXPECT_EQ(valueOf(rows, QStringLiteral("ﾚﾝｽﾞ絞り値, F値")), QStringLiteral("F2.8"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("レンズ焦点距離[35mm換算値]")), QStringLiteral("[38](mm)"));
    // The rows after them are still filled.
    EXPECT_EQ(valueOf(rows, QStringLiteral("有効な画像の高さ")), QStringLiteral("480(pixel)"));

    // The table rules are given the same faulty tags in table style and leave the same fields
    // empty while the ISO stays.
    const exif::ExifTagLists t = tagsOf(bad, exif::TagTextStyle::Table);
    const CameraRowTexts row = CameraTableRules::rowTexts(t, DecodeMakerNoteLens(t, LensVariant::Table));
    EXPECT_EQ(row.shutter, QString());
    EXPECT_EQ(row.focal, QString());
    EXPECT_EQ(row.aperture, QString());
    EXPECT_EQ(row.iso, QStringLiteral("100"));
}

TEST(CameraInfoRows, AMakeOfAnotherTypeShowsItsText)
{
    ExifBuilder b = test::cameraExif();
    // The maker entry is replaced by one of value type 6 with count 1, and the row shows a text
    // naming the type and count instead of a value.
    b.ifd0[0] = {271, 6, 1, QByteArray(1, 'x'), {}};
    EXPECT_EQ(valueOf(windowRows(b), QStringLiteral("メーカー名")),
              QStringLiteral("Unnown ValueType  ValueType = 6, Count(i) = 1"));
}

TEST(CameraInfoRules, PathLinesDatesAndCopyableRows)
{
    // The path is split after each slash, a leading double slash stays one line, and an empty path
    // gives a single empty line.
    EXPECT_EQ(CameraInfoRules::pathLines(QStringLiteral("/写真/2005/IMG_0001.JPG")),
              (QStringList{"/", "写真/", "2005/", "IMG_0001.JPG"}));
    EXPECT_EQ(CameraInfoRules::pathLines(QStringLiteral("//server/share/a.jpg")),
              (QStringList{"//", "server/", "share/", "a.jpg"}));
    EXPECT_EQ(CameraInfoRules::pathLines(QString()), QStringList{QString()});
    EXPECT_EQ(CameraInfoRules::caption(QStringLiteral("/a/exif.jpg")), QStringLiteral("カメラ撮影情報 : exif.jpg"));

    EXPECT_EQ(dateValueText(CameraInfoRules::ExifDateToDate(QStringLiteral("2005:01:02 13:45:10"))),
              QStringLiteral("2005/01/02 13:45:10"));
    // A midnight time drops the time part; an empty or unreadable date gives 0.
    EXPECT_EQ(dateValueText(CameraInfoRules::ExifDateToDate(QStringLiteral("2005:01:02 00:00:00"))),
              QStringLiteral("2005/01/02"));
    EXPECT_EQ(CameraInfoRules::ExifDateToDate(QString()), 0);
    EXPECT_EQ(CameraInfoRules::ExifDateToDate(QStringLiteral("yesterday")), 0);

    QList<int> copyable;
    for (int r = 0; r < 22; ++r) {
        if (CameraInfoRules::copyable(r))
            copyable << r;
    }
    // Rows 0, 2, 3 and 10 are the only ones of the 22 that cannot be copied.
    EXPECT_EQ(copyable, (QList<int>{1, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
}

TEST(CameraTableRules, RowTextsOfTheCamerasPicture)
{
    const exif::ExifTagLists t = tagsOf(test::cameraExif(), exif::TagTextStyle::Table);
    const CameraRowTexts row = CameraTableRules::rowTexts(t, DecodeMakerNoteLens(t, LensVariant::Table));
    EXPECT_EQ(row.model, QStringLiteral("TC-1"));
    EXPECT_EQ(row.lens, QString());
    EXPECT_EQ(row.focal, QStringLiteral("6.30\r\n(mm)"));
    EXPECT_EQ(row.flash, QStringLiteral("発光\r\n(常時発光)"));
    EXPECT_EQ(row.iso, QStringLiteral("100"));
    EXPECT_EQ(row.aperture, QStringLiteral("F2.8")); // from the F-number
    // The APEX shutter value 7 gives 2 to the power 7 = 128, so 1/128 is shown instead of the
    // stored 1/125 exposure time.
    EXPECT_EQ(row.shutter, QStringLiteral("1/128")); // the APEX value wins

    ExifBuilder le;
    const struct
    {
        const char* what;
        ExifBuilder exif;
        const char* aperture;
        const char* shutter;
    } cases[] = {
        {"aperture value alone", cameraWith({le.rational(37378, 4, 1)}, {33437}), "F4.0", "1/128"},
        {"exposure alone", cameraWith({}, {37377}), "F2.8", "1/125"},
        {"a slow APEX time", cameraWith({le.rational(37377, 1, 1, 10)}), "F2.8", "0.50"},
        {"nothing", cameraWith({}, {37377, 33434, 33437, 37378}), "", ""},
    };
    for (const auto& c : cases) {
        const exif::ExifTagLists ct = tagsOf(c.exif, exif::TagTextStyle::Table);
        // An empty LensInfo isolates the aperture and shutter choice from any lens decoding.
        const CameraRowTexts r = CameraTableRules::rowTexts(ct, LensInfo{});
        EXPECT_EQ(r.aperture, QString::fromUtf8(c.aperture)) << c.what;
        EXPECT_EQ(r.shutter, QString::fromUtf8(c.shutter)) << c.what;
    }

    const struct
    {
        const char* value;
        const char* text;
    } flashes[] = {{"0", "オフ"},
                   {"32", "フラッシュ機能なし"},
                   {"69", "発光\r\n(赤目補正､反射光非検出)"},
                   {"24", "オフ\r\n(自動)"},
                   {"48", "不明 : \r\n48"},
                   {"", ""}};
    // Table flash texts put their detail on a second line after CRLF; an empty value gives an
    // empty text.
    for (const auto& f : flashes)
        EXPECT_EQ(CameraTableRules::flashText(QString::fromUtf8(f.value)), QString::fromUtf8(f.text)) << f.value;
}

TEST(CameraTableRules, RowsHeightAndCopiedText)
{
    CameraTableInput in;
    in.AlbumRecord.PicN = 5;
    in.AlbumPics[1].Selected = true;
    in.AlbumPics[3].Selected = true;
    in.InfoPicNo = 2;
    // With PicN 5 every picture is listed; with the selected-only flag just 1 and 3; and with none
    // selected the info picture 2 alone.
    EXPECT_EQ(CameraTableRules::chooseRows(in), (QList<int>{0, 1, 2, 3, 4}));
    in.CameraTableSelOnly = true;
    EXPECT_EQ(CameraTableRules::chooseRows(in), (QList<int>{1, 3}));
    in.AlbumPics[1].Selected = in.AlbumPics[3].Selected = false;
    EXPECT_EQ(CameraTableRules::chooseRows(in), QList<int>{2});

    // 7500 twips unless the rows want more, at most 90 % of the full screen.
    EXPECT_EQ(CameraTableRules::windowHeight(3, 768), 7500);
    // The height is 7500 twips unless the rows need more, and at most 90 % of the screen at 15
    // twips a pixel: 768 x 15 x 0.9 = 10368.
    EXPECT_EQ(CameraTableRules::windowHeight(5, 1080), 8130);
    EXPECT_EQ(CameraTableRules::windowHeight(100, 768), 10368);

    const QList<QStringList> grid{CameraTableRules::headers(),
                                  {"1", "", "exif.jpg", "2005/01/02", "640 *480", "", "TC-1", "", "6.30\r\n(mm)",
                                   "発光\r\n(常時発光)", "100", "F2.8", "1/128"}};
    // The copied text drops the grid's second column (the empty one after the number) and removes
    // the CRLF inside cells, so "6.30\r\n(mm)" becomes "6.30(mm)".
    EXPECT_EQ(CameraTableRules::clipboardText(QStringLiteral("/album"), grid),
              QStringLiteral("カメラ撮影情報一覧\r\nフォルダ名 : /album\r\n"
                             "No, ファイル名, 撮影日時, 画像サイズ, , カメラ型名, レンズ型名[焦点距離範囲], 焦点距離, "
                             "フラッシュ, ISO感度, 絞りF値, ｼｬｯﾀｰｽﾋﾟｰﾄﾞ\r\n"
                             "1, exif.jpg, 2005/01/02, 640 *480, , TC-1, , 6.30(mm), 発光(常時発光), 100, F2.8, "
                             "1/128\r\n"));
}

} // namespace
} // namespace zv

namespace zv {
namespace {

// Every picture number of the table can be read on its cell, selected or not, the index
// picture's as well; the index picture's stands out from the others.
TEST(CameraTableRules, NumberCellsAreReadableOnEveryBack)
{
    // For both selection states the index picture keeps the plain cell's background but uses
    // another foreground, and each pair must reach the minimum contrast.
    for (const bool selected : {false, true}) {
        const auto plain = CameraTableRules::numberCellColours(selected, false);
        const auto index = CameraTableRules::numberCellColours(selected, true);
        EXPECT_EQ(plain.back, index.back) << selected;
        EXPECT_NE(plain.fore, index.fore) << selected;
        for (const auto& c : {plain, index})
            EXPECT_GE(test::contrastRatio(oleColorToQColor(c.fore), oleColorToQColor(c.back)), test::kMinContrast)
                << "selected " << selected << ", fore " << std::hex << c.fore;
    }
    // The colours are OLE values, converted before the contrast check, and 0xFF0000 is blue in
    // that form.
    EXPECT_EQ(CameraTableRules::numberCellColours(true, false).back, 0xFF0000) << "the selection is blue";
}

} // namespace
} // namespace zv

namespace zv {
namespace {

// The shortest shutter times a camera writes stay on one line of their column.
TEST(CameraTableRules, ShutterTimesFitTheirColumn)
{
    QFont font(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPixelSize(12);
    // Column 12 holds the shutter text, as in the grid row above; dividing its width by 15 turns
    // twips into pixels, and 5 more pixels are taken off for the cell's padding.
    const int column = int(CameraTableRules::columnWidths().at(12) / 15) - 5; // the grid's padding
    for (const char* time : {"1/4000", "1/8000", "1/1000"})
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(QString::fromLatin1(time)), column) << time;
}

} // namespace
} // namespace zv
