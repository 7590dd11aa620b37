/*
 * Derives the texts, column layouts and measures of the picture table window from the album
 * record, its picture table or the trash count, without touching any widget. The caption,
 * information box, clipboard text and help title share albumSizeText and dateText, so sizes and
 * dates read alike everywhere. Column layouts come in an album and a trash variant. flexWidths
 * names which two of those columns (by index) grow with the grid and to what width, and toolTipAt
 * reads column edges that the caller measures. The print functions return a title plus parallel
 * six-element headings, widths and cells for one picture row.
 */
#include "app/picturetools/info/picstablerules.h"

#include "control/base/derivednames.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <QLocale>

#include <cmath>

namespace zv {

namespace {

// "###,###,##0": grouped, rounded to a whole number (a half away from zero, as the
// number formatting does).
QString grouped(double value)
{
    // The fixed en_US locale gives comma grouping regardless of the system; std::round takes
    // 12345.5 to 12346, giving "12,346".
    QLocale c(QLocale::English, QLocale::UnitedStates);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(qint64(std::round(value)));
}

} // namespace

bool PicsTableInput::trashMode() const
{
    return PicInfoSource.compare(QStringLiteral("Trash"), Qt::CaseInsensitive) == 0;
}

bool PicsTableInput::readOnly() const
{
    return AlbumOpenMode.compare(QStringLiteral("ReadOnly"), Qt::CaseInsensitive) == 0;
}

QString PicsTableRules::albumSizeText(qint64 totalSize)
{
    // 10,000,000 bytes still gives "10,000 KB", while 12,345,678 gives "12 MB". Rounding happens
    // after the division, so 500 bytes shows as "1 KB" and 400 bytes as "0 KB".
    if (totalSize <= 10000000)
        return grouped(double(totalSize) / 1000.0) + QStringLiteral(" KB");
    return grouped(double(totalSize) / 1000000.0) + QStringLiteral(" MB");
}

QString PicsTableRules::dateText(double value)
{
    return dateValueText(value);
}

QString PicsTableRules::albumCaption(const QString& tableCaption, const orvi::AlbumInfo& album)
{
    // The index picture number is shown 1-based; the size part repeats albumSizeText in
    // parentheses.
    return tableCaption + QStringLiteral("  写真枚数:") + QString::number(album.PicN) + QLatin1Char('(') +
           albumSizeText(album.TotalSize) + QLatin1Char(')') + QStringLiteral("　日付:") + dateText(album.AlbDate) +
           QStringLiteral("　ｲﾝﾃﾞｯｸｽ写真番号:") + QString::number(album.IndexPicNo + 1);
}

QString PicsTableRules::trashCaption(const QString& tableCaption, int trashN)
{
    return tableCaption + QStringLiteral("  写真枚数 : ") + QString::number(trashN);
}

QString PicsTableRules::infoBoxText(const QString& albumInfoFolder, const orvi::AlbumInfo& album)
{
    return albumInfoFolder + kCrLf + QStringLiteral("写真枚数 : ") + QString::number(album.PicN) +
           QStringLiteral("    ファイル容量 : ") + albumSizeText(album.TotalSize) + kCrLf + QStringLiteral("日付 : ") +
           dateText(album.AlbDate) + QStringLiteral("    ｲﾝﾃﾞｯｸｽ写真番号:") + QString::number(album.IndexPicNo + 1);
}

// The seven album columns: No, thumbnail, file name, date, title, comment, size. flexWidths later
// resizes title (4) and comment (5).
QList<PicsTableColumn> PicsTableRules::albumColumns()
{
    using A = GridAlign;
    return {{QStringLiteral("No"), 360, A::CenterCenter},     {QStringLiteral("サムネール"), 1200, A::CenterCenter},
            {QStringLiteral("ファイル名"), 1440, A::LeftTop}, {QStringLiteral("撮影日時"), 1000, A::CenterCenter},
            {QStringLiteral("タイトル"), 2700, A::LeftTop},   {QStringLiteral("コメント"), 3420, A::LeftTop},
            {QStringLiteral("画像ｻｲｽﾞ"), 1020, A::LeftTop}};
}

// The select column's width is taken out of the title column, so the eight trash columns add up to
// 12640 twips for any selColWidth; title (5) and comment (6) are the flexible ones.
QList<PicsTableColumn> PicsTableRules::trashColumns(double selColWidth)
{
    using A = GridAlign;
    return {{QStringLiteral("No"), 360, A::CenterCenter},
            {QStringLiteral("選択"), selColWidth, A::CenterCenter},
            {QStringLiteral("元アルバム(元フォルダ)"), 2700, A::LeftTop},
            {QStringLiteral("ファイル名"), 1440, A::LeftTop},
            {QStringLiteral("撮影日時"), 1000, A::CenterCenter},
            {QStringLiteral("タイトル"), 2700 - selColWidth, A::LeftTop},
            {QStringLiteral("コメント"), 3420, A::LeftTop},
            {QStringLiteral("画像ｻｲｽﾞ"), 1020, A::LeftTop}};
}

QString PicsTableRules::sizeText(const orvi::PictureInfo& p)
{
    // "640 *480", which the " *" keeps splittable onto two lines in a narrow size column.
    return QString::number(p.PicWidth) + QStringLiteral(" *") + QString::number(p.PicHeight);
}

PicsTableRules::ButtonPlaces PicsTableRules::buttonPlaces(const std::array<QString, 4>& captions)
{
    ButtonPlaces places{};
    int x = 1440;
    for (int k = 0; k < 4; ++k) {
        // An empty caption hides its button: it gets -1 and does not move the help button.
        if (captions[size_t(k)].isEmpty()) {
            places.lefts[size_t(k)] = -1;
            continue;
        }
        // A shown button keeps its design place; only the help button follows the count.
        places.lefts[size_t(k)] = 1440 + 1320 * k;
        // x counts only shown buttons. With the fourth caption empty, the lefts are 1440, 2760,
        // 4080, -1 and the help button goes to 1440 + 3 × 1320 = 5400.
        x += 1320;
    }
    places.helpLeft = x;
    return places;
}

int PicsTableRules::extraWidth(double gridWidth, double base)
{
    // Half the surplus per flexible column, rounded half to even: a surplus of 1001 gives 500.5,
    // then 500; 1003 gives 501.5, then 502. A grid narrower than base gives 0, so columns never
    // shrink below their base width.
    const double extra = roundHalfEven((gridWidth - base) / 2.0);
    return extra < 0 ? 0 : int(extra);
}

PicsTableRules::FlexWidths PicsTableRules::flexWidths(bool trash, double gridWidth, double selColWidth)
{
    if (trash) {
        // Title and comment get the same extra, so together they take the whole surplus over
        // 12550.
        const int extra = extraWidth(gridWidth, 12550);
        return {5, int(roundHalfEven(2250 - selColWidth)) + extra, 6, 3420 + extra};
    }
    // The title gives the size column the room for "4000 *3000" on one line.
    const int extra = extraWidth(gridWidth, 11050);
    return {4, 1650 + extra, 5, 2820 + extra};
}

QString PicsTableRules::toolTipAt(double x, const std::array<double, 4>& colLefts)
{
    // With the album columns, the thumbnail column opens the picture's info, and date through
    // comment (column 3 up to column 6) are editable. The file name and the size column from
    // column 6 onward offer clipboard copy; the No column, left of column 1, gets no tip.
    if (x >= colLefts[0] && x < colLefts[1])
        return QStringLiteral("クリックすると個別の写真情報が表示されます");
    if (x >= colLefts[2] && x < colLefts[3])
        return QStringLiteral("クリックすると編集できます");
    if ((x >= colLefts[1] && x < colLefts[2]) || x >= colLefts[3])
        return QStringLiteral("クリックするとクリップボードコピーが可能になります");
    return {};
}

std::optional<QString> PicsTableRules::statusAnswer(const QString& answer)
{
    // An empty answer means cancel and keeps the value. One ASCII or one full-width blank clears
    // it; any other text, even two blanks, is returned as typed.
    if (answer.isEmpty())
        return std::nullopt;
    if (answer == QStringLiteral(" ") || answer == QStringLiteral("　"))
        return QString();
    return answer;
}

QString PicsTableRules::clipboardText(const QString& albumInfoFolder, const orvi::AlbumInfo& album,
                                      const orvi::PictureTable& pictures)
{
    QString t = QStringLiteral("写真一覧表") + kCrLf;
    t += QStringLiteral("フォルダ名 : ") + albumInfoFolder + kCrLf;
    t += QStringLiteral("写真枚数 : ") + QString::number(album.PicN) + QStringLiteral("    ファイル容量 : ") +
         albumSizeText(album.TotalSize) + kCrLf;
    t += QStringLiteral("ｲﾝﾃﾞｯｸｽ写真番号:") + QString::number(album.IndexPicNo + 1) + kCrLf + kCrLf;
    t += QStringLiteral("No, ファイル名, 撮影日時, タイトル, コメント, 横幅×高さ(ﾋﾟｸｾﾙ)") + kCrLf;
    const QString sep = QStringLiteral(", ");
    // PicN is clamped to 0 .. kMaxPictures, so a negative count writes no rows and an oversized
    // count stops at kMaxPictures.
    const int n = std::clamp<int>(album.PicN, 0, orvi::kMaxPictures);
    for (int i = 0; i < n; ++i) {
        const orvi::PictureInfo& p = pictures[size_t(i)];
        // One line per picture, numbered from 1, with fields joined by ", " as they are; the date
        // uses the same dateText as the grid.
        t += QString::number(i + 1) + sep + p.FileName + sep + dateText(p.TakeDate) + sep + p.Title + sep + p.Comment +
             sep + QString::number(p.PicWidth) + QStringLiteral("×") + QString::number(p.PicHeight) + kCrLf;
    }
    return t;
}

QString PicsTableRules::helpTitle(bool trash, const QString& caption, const QString& tableCaption,
                                  const orvi::AlbumInfo& album)
{
    // Trash help reuses the caption the caller passes in; album help builds a shorter title than
    // albumCaption, with no size and no index number.
    if (trash)
        return caption;
    return tableCaption + QStringLiteral("  写真枚数:") + QString::number(album.PicN) + QStringLiteral("　日付:") +
           dateText(album.AlbDate);
}

QString PicsTableRules::helpText(bool trash)
{
    const QStringList album = {
        QStringLiteral("現在開いているアルバムの写真情報一覧が表示されています。"),
        QString(),
        QStringLiteral("撮影日時、タイトル、コメントはクリックすると編集できます。"),
        QStringLiteral("キーインしてからEnterキーを押すか、ダブルクリックして確定してください。"),
        QString(),
        QStringLiteral("サムネールの部分をクリックするとその写真のみの写真情報が表示されます。"),
        QStringLiteral("これはメニューの「写真情報」と同じものです。"),
        QString(),
        QStringLiteral("表の印刷、表全体のクリップボードへのコピーができます。"),
        QString(),
        QStringLiteral("その他の項目もクリックするとクリップボードコピーが可能です。")};
    const QStringList box = {QStringLiteral("ゴミ箱にある写真情報一覧が表示されています。"),
                             QString(),
                             QStringLiteral("番号の部分をクリックすると詳細な情報が表示されます。"),
                             QString(),
                             QStringLiteral("選択の部分をクリックすると選択/非選択が切り替わります。"),
                             QStringLiteral("ドラッグすることで、複数のファイルを選択することも出来ます。"),
                             QString(),
                             QStringLiteral("ボタン「元に戻す」「選択削除」をクリックするとき選択された"),
                             QStringLiteral("ファイルが対象になります。"),
                             QString(),
                             QStringLiteral("ボタン「ゴミ箱を空にする」で、ゴミ箱のファイルはすべて削除されます。"),
                             QString(),
                             QStringLiteral("ゴミ箱から削除すると復元は出来ませんので、注意して行ってください。"),
                             QString(),
                             QStringLiteral("元に戻す操作をした場合には、このフォームが閉じますので、"),
                             QStringLiteral("再確認したい場合にはもう一度ゴミ箱を開いてください。")};
    // Trash and album help are fixed texts; only the mode picks between them.
    return (trash ? box : album).join(kCrLf);
}

QStringList PicsTableRules::thumbnailCandidates(const QString& albumInfoFolder, const QString& fileName)
{
    if (!orvi::IsPlainFileName(fileName))
        return {};
    QStringList files;
    // Unlike the information window, no base.jpg is tried here: basej.jpg comes first, then
    // base.bmp, then the old-style .bmp.
    const QString base = orvi::GetThumbnailBasePath(albumInfoFolder, fileName);
    if (!base.isEmpty())
        files << base + QStringLiteral("j.jpg") << base + QStringLiteral(".bmp");
    const QString old = orvi::GetOldThumbnailBasePath(albumInfoFolder, fileName);
    if (!old.isEmpty())
        files << old + QStringLiteral(".bmp");
    return files;
}

QString PicsTableRules::printTitle(const QString& openAlbFolder)
{
    return QStringLiteral("アルバム情報一覧(") + openAlbFolder + QLatin1Char(')');
}

QStringList PicsTableRules::printHeadings()
{
    return {QStringLiteral("No"),       QStringLiteral("ファイル名"), QStringLiteral("撮影日時"),
            QStringLiteral("タイトル"), QStringLiteral("コメント"),   QStringLiteral("画像ｻｲｽﾞ")};
}

std::array<double, 6> PicsTableRules::printWidths()
{
    // Six print widths in twips, summing to 9760, in the same order as printHeadings and
    // printCells.
    return {420, 1440, 1120, 2700, 3420, 660};
}

QStringList PicsTableRules::printCells(int picNo, const orvi::PictureInfo& p)
{
    const QDateTime when = dateTimeFromValue(p.TakeDate);
    // Date and time are printed on two lines, e.g. "2020/05/01" then "13:45:00"; a value that does
    // not convert to a valid date prints an empty cell.
    const QString date = when.isValid() ? when.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("\r\n") +
                                              when.toString(QStringLiteral("HH:mm:ss"))
                                        : QString();
    // The size is split onto two lines as "640" and " *480"; the picture number is shown 1-based.
    return {QString::number(picNo + 1),
            p.FileName,
            date,
            p.Title,
            p.Comment,
            QString::number(p.PicWidth) + QStringLiteral("\r\n *") + QString::number(p.PicHeight)};
}

} // namespace zv
