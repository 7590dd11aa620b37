#include "platform/imaging/imagereasons.h"

#include <algorithm>
#include <iterator>

namespace zv {
namespace {

struct Reason
{
    const char* english; // the reader's text, or its beginning (before any number)
    const char* japanese;
};

// Add a row for each reason a reader gives; a text found nowhere here falls back on its
// status below.
constexpr Reason kReasons[] = {
    {"JPEG data ends early", "JPEG のデータが途中で終わっています"},
    {"picture data ends early", "画像のデータが途中で終わっています"},
    {"picture data cannot cover its size", "画像のデータが画像の大きさに足りません"},
    {"JPEG data is damaged", "JPEG のデータが壊れています"},
    {"the JPEG's scans are too much work", "JPEG のスキャンが多すぎて読めません"},
    {"the JPEG's form is decoded holding every coefficient", "この形式の JPEG は読むためのメモリが大きすぎます"},
    {"the reduced picture", "埋め込みの縮小画像を読むことができません"},
    {"damaged JPEG header", "JPEG のヘッダーが壊れています"},
    {"damaged PNG header", "PNG のヘッダーが壊れています"},
    {"damaged PNG chunk", "PNG のデータが壊れています"},
    {"PNG data is damaged", "PNG のデータが途中から壊れています"},
    {"damaged GIF", "GIF のデータが壊れています"},
    {"damaged BMP header", "BMP のヘッダーが壊れています"},
    {"damaged TIFF", "TIFF のデータが壊れています"},
    {"picture is too large", "画像が大きすぎます"},
    {"no memory for", "画像を読むためのメモリが足りません"},
    {"the file changed while it was read", "読み込み中にファイルが変更されました"},
    {"empty file", "ファイルが空です"},
    {"unknown file type", "対応していない形式のファイルです"},
    // The readers' other texts (a row is found by the text's beginning: a longer text comes
    // before a row whose text begins it).
    // Data cut short or broken.
    {"JPEG data is too short for its size", "JPEG のデータが途中で終わっています"},
    {"metafile ends early", "メタファイルのデータが途中で終わっています"},
    {"metafile record runs past the end of the file", "メタファイルのデータが途中で終わっています"},
    {"metafile header claims records larger than the file", "メタファイルのデータが途中で終わっています"},
    {"the picture's rows are missing", "画像のデータが途中で終わっています"},
    {"damaged Windows metafile", "メタファイルのデータが壊れています"},
    {"picture differs from its header", "画像のデータがヘッダーと合いません"},
    {"picture header gives no size", "画像のヘッダーに大きさがありません"},
    {"the TIFF file ends before its directory",
     "ファイルが途中で終わっていて、TIFF の画像の情報（ディレクトリ）がありません"},
    {"metafile header gives no size", "メタファイルのヘッダーに大きさがありません"},
    // The texts of the JPEG library itself.
    {"Premature end of JPEG file", "JPEG のデータが途中で終わっています"},
    {"Corrupt JPEG data", "JPEG のデータが壊れています"},
    {"Invalid JPEG file structure", "JPEG のデータが壊れています"},
    {"Bogus", "JPEG のデータが壊れています"},
    {"Huffman table", "JPEG のデータが壊れています"},
    {"Quantization table", "JPEG のデータが壊れています"},
    {"Unsupported JPEG process", "この形式の JPEG には対応していません"},
    {"Unsupported marker type", "JPEG のデータが壊れています"},
    {"Empty JPEG image", "JPEG に画像がありません"},
    {"Maximum supported image dimension", "画像が大きすぎます"},
    {"Insufficient memory", "画像を読むためのメモリが足りません"},
    {"Not a JPEG file", "JPEG のファイルではありません"},
    // Made to hurt, or beyond what the program holds.
    {"the JPEG has too many scans", "JPEG のスキャンが多すぎます"},
    {"picture of ", "画像が大きすぎます"},
    {"JPEG of ", "画像が大きすぎます"},
    {"the turned picture is too large", "回転した画像が大きすぎます"},
    {"file is too large", "ファイルが大きすぎます"},
    {"metafile picture is too large", "メタファイルの画像が大きすぎます"},
    {"metafile is too large", "メタファイルが大きすぎます"},
    {"metafile takes too long to draw", "メタファイルの描画に時間がかかりすぎます"},
    {"metafile could not be drawn within the limits", "メタファイルを決められた時間とメモリの中で描けません"},
    {"metafile could not be drawn", "メタファイルを描けません"},
    {"metafile helper", "メタファイルを描くプログラムを起動できません"},
    {"not enough memory", "画像を読むためのメモリが足りません"},
    // The file itself.
    {"not a readable file", "ファイルが見つからないか、読むことができません"},
    {"not a JPEG file", "JPEG のファイルではありません"},
    {"not a Windows metafile", "メタファイルではありません"},
    {"the picture loader does not read this type", "対応していない形式のファイルです"},
    {"picture cannot be read", "画像を読むことができません"},
    {"the picture's data ends early", "画像のデータが途中で終わっています"},
    {"the picture's data is damaged", "画像のデータが壊れています"},
    {"PNG reader cannot start", "PNG を読み始めることができません"},
    // Qt's own readers.
    {"Unable to read image data", "画像のデータが壊れているか、途中で終わっています"},
    {"Unsupported image format", "対応していない形式のファイルです"},
};

QString fromTable(const QString& english)
{
    for (const Reason& reason : kReasons) {
        if (english.startsWith(QLatin1String(reason.english)))
            return QString::fromUtf8(reason.japanese);
    }
    return {};
}

} // namespace

QString imageReasonForUser(const ImageResult& result)
{
    if (result.ok())
        return {};
    if (QString known = fromTable(result.message); !known.isEmpty())
        return known;
    switch (result.status) {
    case ImageStatus::FileMissing:
        return QStringLiteral("ファイルが見つからないか、読むことができません");
    case ImageStatus::TooLarge:
        return QStringLiteral("画像が大きすぎて読めません");
    default:
        return QStringLiteral("画像を読むことができません");
    }
}

QString imageFailureForUser(const ImageResult& result)
{
    if (result.ok())
        return {};
    // A file that could not be written, or a request that leaves no picture, keeps its own
    // text (the system's reason).
    if (result.status == ImageStatus::WriteFailed || result.status == ImageStatus::BadArgument)
        return result.message;
    if (QString known = fromTable(result.message); !known.isEmpty())
        return known;
    const bool usersWords =
        std::any_of(result.message.cbegin(), result.message.cend(), [](QChar c) { return c.unicode() >= 0x3000; });
    return usersWords ? result.message : imageReasonForUser(result);
}

QString incompleteReasonForUser(const QString& incomplete)
{
    if (incomplete.isEmpty())
        return {};
    if (QString known = fromTable(incomplete); !known.isEmpty())
        return QStringLiteral("不完全な画像: ") + known;
    return QStringLiteral("不完全な画像です");
}

} // namespace zv
