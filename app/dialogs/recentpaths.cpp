#include "app/dialogs/recentpaths.h"

#include "app/foundation/settingsstore.h"
#include "platform/text/cp932.h"

namespace zv {

QStringList RecentPaths::load(const SettingsStore& store, const QString& prefix)
{
    const int count = std::clamp(store.GetSettingValue(prefix + QStringLiteral("Count"), 0).toInt(), 0, kMax);
    QStringList list;
    for (int i = 0; i < count; ++i) {
        const QString entry = store.GetSettingValue(prefix + QString::number(i), QString()).toString();
        // An entry the store could not keep is missing; the others still count.
        if (!entry.isEmpty())
            list << entry;
    }
    return list;
}

void RecentPaths::save(SettingsStore& store, const QString& prefix, const QStringList& all)
{
    // The store's file holds CP932 texts only: an entry it cannot hold is left out and the
    // list closes up, so the count names only entries that come back.
    QStringList list;
    for (const QString& entry : all) {
        if (!entry.isEmpty() && isCp932Encodable(entry))
            list << entry;
    }
    // An Integer (16-bit), as the file has always held it.
    store.SetSettingValue(prefix + QStringLiteral("Count"), QVariant::fromValue<qint16>(qint16(list.size())));
    for (int i = 0; i < kMax; ++i)
        store.SetSettingValue(prefix + QString::number(i), i < list.size() ? list[i] : QString());
}

QStringList RecentPaths::chosen(const QStringList& list, const QString& path)
{
    QStringList result = list;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result[i].compare(path, Qt::CaseInsensitive) == 0) {
            result.removeAt(i);
            break;
        }
    }
    result.prepend(path);
    while (result.size() > kMax)
        result.removeLast();
    result.removeAll(QString());
    return result;
}

} // namespace zv
