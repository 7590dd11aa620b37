#include "platform/imaging/imagereasons.h"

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
    {"JPEG data is damaged", "JPEG のデータが壊れています"},
    {"the JPEG's scans are too much work", "JPEG のスキャンが多すぎて読めません"},
    {"the JPEG's form is decoded holding every coefficient", "この形式の JPEG は読むためのメモリが大きすぎます"},
    {"the reduced picture", "埋め込みの縮小画像を読むことができません"},
    {"damaged JPEG header", "JPEG のヘッダーが壊れています"},
    {"damaged PNG header", "PNG のヘッダーが壊れています"},
    {"damaged GIF", "GIF のデータが壊れています"},
    {"damaged BMP header", "BMP のヘッダーが壊れています"},
    {"damaged TIFF", "TIFF のデータが壊れています"},
    {"picture is too large", "画像が大きすぎます"},
    {"no memory for", "画像を読むためのメモリが足りません"},
    {"the file changed while it was read", "読み込み中にファイルが変更されました"},
    {"empty file", "ファイルが空です"},
    {"unknown file type", "対応していない形式のファイルです"},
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

QString incompleteReasonForUser(const QString& incomplete)
{
    if (incomplete.isEmpty())
        return {};
    if (QString known = fromTable(incomplete); !known.isEmpty())
        return QStringLiteral("不完全な画像: ") + known;
    return QStringLiteral("不完全な画像です");
}

} // namespace zv
