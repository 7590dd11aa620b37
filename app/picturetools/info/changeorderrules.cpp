/*
 * Maps each of the eight dialog options, by index, to a sort key and a caption in one table, finds
 * the option a remembered key selects, and builds the help text; nothing is stored between calls.
 */
#include "app/picturetools/info/changeorderrules.h"

#include <QStringList>

namespace zv {

namespace {

// The key is ASCII and read with fromLatin1 in key(); the caption is UTF-8 and read with fromUtf8
// in caption().
struct OrderChoice
{
    const char* key;
    const char* caption;
};

// The file-name caption is broken into three lines by its runs of nine blanks in the
// original narrow button; the dialog shows it on separate lines.
constexpr OrderChoice kChoices[ChangeOrderRules::kKeyCount] = {
    {"TakeDate", "撮影日時順"},
    {"ModifiedDate", "ファイル変更日時順"},
    {"FileName", "ファイル名順         (大文字小文字の         区別無し)"},
    {"FileSize", "ファイルサイズ順"},
    {"PicArea", "画像面積順"},
    {"Extension", "拡張子順"},
    {"Title", "タイトル順"},
    {"Comment", "コメント順"},
};

} // namespace

QString ChangeOrderRules::key(int option)
{
    // An index outside 0..7 gives an empty string rather than reading past the table.
    if (option < 0 || option >= kKeyCount)
        return {};
    return QString::fromLatin1(kChoices[option].key);
}

QString ChangeOrderRules::caption(int option)
{
    if (option < 0 || option >= kKeyCount)
        return {};
    return QString::fromUtf8(kChoices[option].caption);
}

int ChangeOrderRules::optionOf(const QString& lastKey)
{
    if (lastKey.isEmpty())
        return 0;
    // Keys are tried in table order and the first case-insensitive match wins, so "filename"
    // selects option 2; an unknown key falls back to 0, the same as an empty one.
    for (int i = 0; i < kKeyCount; ++i) {
        if (lastKey.compare(key(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

QString ChangeOrderRules::helpTitle()
{
    return QStringLiteral("順番一斉変更");
}

QString ChangeOrderRules::helpText()
{
    const QStringList lines = {
        QStringLiteral("順位が同じ場合には順番変更はされません。"),
        QStringLiteral("「ファイル名順」は拡張子も含めて比較されます。"),
        QStringLiteral("「拡張子順」は大文字、小文字の区別無く順番を比較されます。"),
        QString(),
        QStringLiteral("同順位の中では前の順序を保ちます。例えばファイル名順に並べ、"),
        QStringLiteral("次に拡張子順に並べれば、同一拡張子の中ではファイル名順に"),
        QStringLiteral("並んでいます。"),
        QString(),
        QStringLiteral("サムネールをシフトキーを押しながらドラッグ－ドロップすれば"),
        QStringLiteral("１つ１つ自由に順番変更できます。"),
    };
    // Empty entries become blank lines; the lines are joined with CR LF and the text has no
    // trailing break.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace zv
