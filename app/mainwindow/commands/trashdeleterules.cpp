/*
 * Builds the message texts for deleting into the internal trash and keeps the trash table's
 * bookkeeping: clashes by name and album, the room left, free trash numbers and the removal of
 * entries. The table is a pair of parallel arrays, numbers and entries, with only the first trashN
 * slots in use. The functions read or rewrite those slots in step and never resize the arrays.
 */
#include "app/mainwindow/commands/trashdeleterules.h"

#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QSet>

namespace zv {

namespace {

// Builds one indented block of name, change date, size, title and comment joined by CR LF, so both
// pictures in the same-name question read alike.
QString describe(const orvi::PictureInfo& p)
{
    return QStringLiteral("  ファイル名 : ") + p.FileName + kCrLf + QStringLiteral("  ファイル変更日時 : ") +
           dateValueText(p.ModifiedDate) + kCrLf + QStringLiteral("  ファイル容量 : ") + QString::number(p.FileSize) +
           kCrLf + QStringLiteral("  タイトル : ") + p.Title + kCrLf + QStringLiteral("  コメント : ") + p.Comment;
}

} // namespace

QString trashDeleteTitle()
{
    return QStringLiteral("写真削除(ｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄのゴミ箱に移動、復元可能)");
}

QString trashDeleteExplanation()
{
    // The system's recycle bin is the desktop's trash here, and is named so.
    const char* const lines[] = {
        "選択写真とフォーカス写真を削除します。",
        "実際にはゼンドラボリスト内のゴミ箱に移動します。",
        "メニュー「ファイル」-「ゴミ箱を開く」でゴミ箱を開くと元に戻すことが出来ます。",
        "この場合には、写真情報も復元されます。",
        "",
        "デスクトップのゴミ箱に移動した場合には写真情報は失われます。",
        "(デスクトップのゴミ箱への移動は、移動したい写真を選択し、編集メニューで",
        "移動写真に設定してから、ツリービューのゴミ箱で右クリックして出てくる",
        "ポップアップメニューで削除をクリックします。",
        "",
        "ツリービューのゴミ箱にShiftキーを押しながら",
        "ドラッグ－ドロップすることでもできます。)",
    };
    QStringList text;
    for (const char* line : lines)
        text.append(QString::fromUtf8(line));
    return text.join(kCrLf);
}

QString trashDeleteConfirmation(const QList<int>& picNos)
{
    QStringList numbers;
    // Shows at most 20 numbers, turned 1-based: picNos {0, 4} gives "1, 5". With 25 pictures, the
    // list stops after the 20th with ", ---" while the count still says 25.
    for (qsizetype i = 0; i < picNos.size() && i < 20; ++i)
        numbers.append(QString::number(picNos[i] + 1));
    QString list = numbers.join(QStringLiteral(", "));
    if (picNos.size() > 20)
        list += QStringLiteral(", ---");
    return QStringLiteral("選択された写真(サムネール上部の番号部分がブルーになっている)") + kCrLf +
           QStringLiteral("と現在フォーカスされている写真をｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄのゴミ箱に移動します。") + kCrLf + kCrLf +
           QStringLiteral("削除画像番号 : ") + kCrLf + kCrLf + QStringLiteral("  ") + list + kCrLf + kCrLf +
           QStringLiteral("  削除ファイル数 : ") + QString::number(picNos.size());
}

QString trashSameNameQuestion(const orvi::PictureInfo& inTrash, const orvi::PictureInfo& toTrash)
{
    return QStringLiteral("同名のファイルが既にゴミ箱にあります。") + kCrLf +
           QStringLiteral("ゴミ箱のファイルを永久に削除してもよろしいですか？") + kCrLf + kCrLf +
           QStringLiteral("ゴミ箱にある永久削除候補のファイル : ") + kCrLf + describe(inTrash) + kCrLf + kCrLf +
           QStringLiteral("ゴミ箱に移動させようとしているファイル : ") + kCrLf + describe(toTrash) + kCrLf + kCrLf +
           QStringLiteral("既存のファイルを永久削除しない場合にはゴミ箱に移動が出来ません。");
}

QString trashDeleteRefused()
{
    return QStringLiteral("写真の削除が出来ませんでした。");
}

QString trashFullMessage()
{
    return QStringLiteral("ゴミ箱の容量(") + QString::number(kTrashCapacity) + QStringLiteral(")を超えます") + kCrLf +
           QStringLiteral("ので削除できません。") + kCrLf + QStringLiteral("ゴミ箱整理を先ず行ってください。");
}

QString trashDeleteError()
{
    return QStringLiteral("選択写真をゴミ箱に移動でエラーを起こしました。") + kCrLf +
           QStringLiteral("移動が正常に出来ませんでした。");
}

QList<int> trashClashes(const TrashEntries& entries, int trashN, const QString& fileName, const QString& albumFolder)
{
    QList<int> clashes;
    // Bounded by both trashN and the table's size, so a trashN larger than the table reads no
    // further than its end.
    for (int t = 0; t < trashN && t < int(entries.size()); ++t) {
        const TrashEntry& e = entries[size_t(t)];
        // The folder is the album's identity: compared exactly, as paths are on this system.
        if (e.PicInfo.FileName.compare(fileName, Qt::CaseInsensitive) == 0 && e.OriginFolder == albumFolder)
            clashes.append(t);
    }
    return clashes;
}

bool trashHasRoom(int trashN, int count)
{
    // The check is inclusive: a sum equal to kTrashCapacity still fits.
    return trashN + count <= kTrashCapacity;
}

QList<int> freeTrashNumbers(const TrashNumbers& numbers, int trashN, int count)
{
    QSet<int> used;
    // Numbers are gathered only from the slots in use, capped at kTrashCapacity.
    for (int i = 0; i < trashN && i < kTrashCapacity; ++i)
        used.insert(numbers[size_t(i)]);
    QList<int> free;
    // Scans upward from 0: with {0, 1, 3} used and count 2, the result is [2, 4]. A nearly full
    // trash yields fewer than count.
    for (int n = 0; n < kTrashCapacity && free.size() < count; ++n)
        if (!used.contains(n))
            free.append(n);
    return free;
}

int removeTrashEntries(TrashNumbers& numbers, TrashEntries& entries, int trashN, const QList<int>& positions)
{
    // Because positions go into a set, duplicates or positions outside 0..trashN-1 change nothing.
    const QSet<int> gone(positions.begin(), positions.end());
    int w = 0;
    // Stable compaction: with trashN 5 and positions {1, 3}, slots 0, 2 and 4 move to 0, 1 and 2,
    // slots 3 and 4 are reset, and 3 is returned.
    for (int t = 0; t < trashN; ++t) {
        if (gone.contains(t))
            continue;
        if (w != t) {
            numbers[size_t(w)] = numbers[size_t(t)];
            entries[size_t(w)] = entries[size_t(t)];
        }
        ++w;
    }
    for (int t = w; t < trashN; ++t) {
        numbers[size_t(t)] = TrashInfoFile::kFreeNumber;
        entries[size_t(t)] = TrashEntry();
    }
    return w;
}

} // namespace zv
