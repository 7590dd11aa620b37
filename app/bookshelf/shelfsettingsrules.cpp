/*
 * Maps the dialog's order list indexes to order keys, checks the edited rows, and packs the rows
 * that have a root into positions with shelf slots. Checks and slot matching both compare roots
 * after TrimmedShelfRoot, without regard to case.
 */
#include "app/bookshelf/shelfsettingsrules.h"

#include "platform/text/crlf.h"

namespace zv {

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const char* const kKeys[4] = {"AlbDate", "AlbFolder", "AlbPicN", "AlbTotalSize"};

} // namespace

QString ShelfOrderKey(int index)
{
    // A bad index, and in ShelfOrderIndex an unknown key, both fall back to AlbDate.
    return index >= 0 && index < 4 ? QString::fromLatin1(kKeys[index]) : QString::fromLatin1(kKeys[0]);
}

int ShelfOrderIndex(const QString& key)
{
    for (int i = 0; i < 4; ++i)
        if (same(key, QString::fromLatin1(kKeys[i])))
            return i;
    return 0;
}

QString TrimmedShelfRoot(const QString& root)
{
    QString r = root.trimmed();
    // The size test keeps "/" itself. Only one slash is removed, so "//" becomes "/".
    if (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}

QString CheckShelfRows(const QList<ShelfSettingsRow>& rows, const std::function<bool(const QString&)>& wholeDrive)
{
    for (const ShelfSettingsRow& row : rows) {
        const QString root = TrimmedShelfRoot(row.root);
        // The whole-drive test runs over every row before the other checks, so it wins over any
        // row's missing name or root. An empty wholeDrive skips it.
        if (!root.isEmpty() && wholeDrive && wholeDrive(root))
            return QStringLiteral("固定ディスクの場合とネッワークの場合は、ドライブ全体を") + kCrLf +
                   QStringLiteral("開くことはできませんので、フォルダ毎に行ってください。");
    }
    for (int r = 0; r < rows.size(); ++r) {
        // Names are not trimmed, so a name of spaces counts as given. Row numbers in the messages
        // are 1-based.
        const bool hasName = !rows[r].name.isEmpty();
        const bool hasRoot = !TrimmedShelfRoot(rows[r].root).isEmpty();
        if (hasName && !hasRoot)
            return QString::number(r + 1) + QStringLiteral(" 番目のルートフォルダがありません。");
        if (hasRoot && !hasName)
            return QString::number(r + 1) + QStringLiteral(" 番目の本棚名がありません。");
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QString root = TrimmedShelfRoot(rows[i].root);
        if (root.isEmpty())
            continue;
        for (int j = i + 1; j < rows.size(); ++j) {
            // Two rows are equal only when root, name and order index all match; the message names
            // the later row first.
            if (same(root, TrimmedShelfRoot(rows[j].root)) && same(rows[i].name, rows[j].name) &&
                rows[i].order == rows[j].order)
                return QString::number(j + 1) + QStringLiteral(" 番目と、 ") + QString::number(i + 1) +
                       QStringLiteral(" 番目の") + kCrLf + QStringLiteral("ルートフォルダと配列順序が") + kCrLf +
                       QStringLiteral("同じになっています。");
        }
    }
    return QString();
}

ShelfSettingsResult AssignShelfSlots(const QList<ShelfSettingsRow>& rows, const QList<ShelfInUse>& old)
{
    ShelfSettingsResult result;
    int n = 0;
    for (const ShelfSettingsRow& row : rows) {
        const QString root = TrimmedShelfRoot(row.root);
        // Rows without a root are dropped and the later rows move up; rows after the fifth kept
        // one are ignored.
        if (root.isEmpty() || n >= 5)
            continue;
        result.ShelfRootFolders[size_t(n)] = root;
        result.ShelfNames[size_t(n)] = row.name;
        result.ShelfOrders[size_t(n)] = ShelfOrderKey(row.order);
        result.ShelfTitleDisps[size_t(n)] = row.titleDisp == 0 ? 0 : 1;
        ++n;
    }
    result.BookShelfN = n;
    std::array<bool, 5> taken{};
    auto& slotOf = result.ShelfInstanceNos;
    // Each slot goes to at most one position.
    auto usable = [&](int slot) { return slot >= 0 && slot < 5 && !taken[size_t(slot)]; };
    for (int f = 0; f < n; ++f) {
        for (const ShelfInUse& o : old) {
            if (usable(o.slot) && same(o.name, result.ShelfNames[size_t(f)]) &&
                same(o.root, result.ShelfRootFolders[size_t(f)]) && same(o.order, result.ShelfOrders[size_t(f)])) {
                slotOf[size_t(f)] = o.slot;
                taken[size_t(o.slot)] = true;
                break;
            }
        }
    }
    for (int f = 0; f < n; ++f) {
        if (slotOf[size_t(f)] != -1)
            continue;
        for (int p = 0; p < old.size(); ++p) {
            const ShelfInUse& o = old[p];
            // For a position still without a slot, the first old entry with the same name and root
            // counts only if its own position p has no slot yet (or p is 5 or more). An old shelf
            // at position 0 with slot 3 that changed only its order thus keeps slot 3. The search
            // stops at that entry even when its slot is unusable.
            if (same(o.name, result.ShelfNames[size_t(f)]) && same(o.root, result.ShelfRootFolders[size_t(f)]) &&
                (p >= 5 || slotOf[size_t(p)] == -1)) {
                if (usable(o.slot)) {
                    slotOf[size_t(f)] = o.slot;
                    taken[size_t(o.slot)] = true;
                }
                break;
            }
        }
    }
    // Each remaining position gets the lowest free slot; five slots cover at most five positions.
    for (int f = 0; f < n; ++f) {
        if (slotOf[size_t(f)] != -1)
            continue;
        for (int s = 0; s < 5; ++s) {
            if (!taken[size_t(s)]) {
                slotOf[size_t(f)] = s;
                taken[size_t(s)] = true;
                break;
            }
        }
    }
    return result;
}

} // namespace zv
