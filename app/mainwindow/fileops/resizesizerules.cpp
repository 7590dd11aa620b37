/*
 * Drives the size input of the resized album: the prompt lists the fixed table, readResizeAnswer
 * turns the typed text into a ResizeAnswer, and resizeConfirmText repeats the chosen size. The
 * table's first row sets the upper bound of a typed side (maxSide) and kMinSide sets the lower
 * one. The prompt, the range check and the range message all follow these two bounds. An Accepted
 * answer carries an entry for the input box; it is written as a row number when the typed size is
 * exactly a table row.
 */
#include "app/mainwindow/fileops/resizesizerules.h"

#include "app/foundation/typedtext.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace zv {

namespace {

// The smallest typed width or height in pixels; it matches the 30 printed in the prompt and the
// range message.
constexpr int kMinSide = 30;

// The largest side is the width of row 1 (2048 with this table). It bounds heights as well as
// widths.
int maxSide()
{
    return resizeSizeTable()[0].width;
}

ResizeAnswer retry(const QString& message)
{
    ResizeAnswer a;
    a.kind = ResizeAnswer::Kind::Retry;
    a.message = message;
    return a;
}

ResizeAnswer accepted(int width, int height, const QString& entry)
{
    ResizeAnswer a;
    a.kind = ResizeAnswer::Kind::Accepted;
    a.box = QSize(width, height);
    a.entry = entry;
    return a;
}

} // namespace

// The table is built once on first call and returned by reference. Rows run from largest to
// smallest, in the order the prompt numbers them.
const std::array<ResizeSize, 12>& resizeSizeTable()
{
    // Row 5 is 1152 x 870, not 864.
    static const std::array<ResizeSize, 12> table{{{2048, 1536},
                                                   {1920, 1440},
                                                   {1600, 1200},
                                                   {1280, 1024},
                                                   {1152, 870},
                                                   {1024, 768},
                                                   {800, 600},
                                                   {640, 480},
                                                   {320, 240},
                                                   {160, 120},
                                                   {80, 60},
                                                   {40, 30}}};
    return table;
}

QString resizeAlbumTitle()
{
    return QStringLiteral("サイズ変換アルバム作成");
}

QString resizeSizePrompt()
{
    QStringList lines{QStringLiteral("ファイル容量を小さくするために、指定の大きさよりも大きな"),
                      QStringLiteral("写真は指定のサイズに縮小されます。"),
                      QStringLiteral("縮小されたファイルは元のファイル形式にかかわらず、jpg"),
                      QStringLiteral("ファイルになります。"),
                      QString(),
                      QStringLiteral("作成するアルバムの､写真の大きさを指定してください。"),
                      QStringLiteral("以下のサイズの番号、または大きさ「幅, 高さ(ピクセル)」を"),
                      QStringLiteral("入力してください。"),
                      QStringLiteral("ただし、大きさは 幅, 高さとも 30～%1 の範囲にしてくだ").arg(maxSide()),
                      QStringLiteral("さい。"),
                      QString(),
                      QStringLiteral("サイズ番号    幅,  高さ(ピクセル)"),
                      QString()};
    const auto& table = resizeSizeTable();
    // Rows are numbered from 1 by adding one to the index, the same numbers readResizeAnswer
    // accepts.
    for (size_t i = 0; i < table.size(); ++i)
        lines << QStringLiteral("      %1            %2, %3").arg(i + 1).arg(table[i].width).arg(table[i].height);
    return lines.join(kCrLf);
}

ResizeAnswer readResizeAnswer(const QString& answer)
{
    // An empty answer returns the default ResizeAnswer, whose kind is Cancelled.
    if (answer.isEmpty())
        return {};
    const QString notNumber = QStringLiteral("数値を入力してください。");
    const qsizetype comma = answer.indexOf(QLatin1Char(','));
    const auto& table = resizeSizeTable();
    // Without a comma, the whole answer is a row number. With one, the text before the first comma
    // is the width and the rest is the height.
    if (comma < 0) {
        const std::optional<double> value = TypedDecimal(answer);
        if (!value)
            return retry(notNumber);
        // The range check runs on the unrounded value, so any decimal from 1 to 12 maps to an
        // index from 0 to 11. For example, 2.4 becomes 1.4, rounds to index 1, and gives row 2
        // (1920 x 1440).
        if (*value < 1 || *value > 12)
            return retry(QStringLiteral("サイズ番号が範囲を超えています。"));
        const ResizeSize& row = table[size_t(roundHalfEven(*value - 1))];
        // A row-number answer is kept as the entry exactly as typed.
        return accepted(row.width, row.height, answer);
    }
    const std::optional<double> w = TypedDecimal(answer.left(comma));
    const std::optional<double> h = TypedDecimal(answer.mid(comma + 1));
    if (!w || !h)
        return retry(notNumber);
    // roundToInt16 gives nullopt when a side does not fit 16 bits. Both sides are rounded before
    // the range check, so the check sees whole pixels.
    const std::optional<int16_t> width = roundToInt16(*w);
    const std::optional<int16_t> height = roundToInt16(*h);
    if (!width || !height) {
        ResizeAnswer failed;
        failed.kind = ResizeAnswer::Kind::Failed;
        return failed;
    }
    // Both sides must lie within 30 to maxSide inclusive. For example, 2048,1536 passes, while
    // 2049,100 is asked again with the range message.
    if (*width < kMinSide || *width > maxSide() || *height < kMinSide || *height > maxSide())
        return retry(QStringLiteral("サイズが範囲を超えています。") + kCrLf +
                     QStringLiteral("大きさは 幅, 高さとも 30～%1 の範囲にしてください。").arg(maxSide()));
    // The entry is rebuilt from the rounded numbers, so "800.4,600" comes back as "800,600".
    QString entry = QStringLiteral("%1,%2").arg(*width).arg(*height);
    // Only the first row with the typed width is looked at; the loop stops there whether or not
    // the height matches. So 1024,768 becomes "6", while 1024,700 stays "1024,700".
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].width == *width) {
            if (table[i].height == *height)
                entry = QString::number(i + 1);
            break;
        }
    }
    return accepted(*width, *height, entry);
}

QString resizeConfirmText(int width, int height)
{
    // The file-name pattern uses the same width and height: 800 and 600 give a name ending in
    // -800-600.jpg.
    return QStringList{QStringLiteral("選択された写真の大きさを、"),
                       QString(),
                       QStringLiteral("      幅 ： %1,  高さ： %2 (ピクセル)").arg(width).arg(height),
                       QString(),
                       QStringLiteral("以下に変換したアルバムを作成します。よろしいですか？"),
                       QString(),
                       QStringLiteral("サイズを変更したい場合には[いいえ]をクリックして、"),
                       QStringLiteral("サイズ入力に戻ってください。"),
                       QString(),
                       QStringLiteral("変換された写真のファイル名は、"),
                       QStringLiteral("    「元のファイル名-%1-%2.jpg」").arg(width).arg(height),
                       QStringLiteral("になります。"),
                       QString(),
                       QStringLiteral("指定サイズよりも小さい時にはそのままの大きさになります。"),
                       QStringLiteral("また、写真の縦横比が合わないときには縦または横のどちらか"),
                       QStringLiteral("大きい方が指定の大きさになります。(内接する大きさ)")}
        .join(kCrLf);
}

} // namespace zv
