#include "app/dialogs/recentpaths.h"

#include "app/foundation/settingsstore.h"

namespace zv {

QStringList RecentPaths::load(const SettingsStore& store, const QString& prefix)
{
    const int count = std::clamp(store.GetSettingValue(prefix + QStringLiteral("Count"), 0).toInt(), 0, kMax);
    QStringList list;
    for (int i = 0; i < count; ++i) {
        const QString entry = store.GetSettingValue(prefix + QString::number(i), QString()).toString();
        // Entries in use are never empty; a damaged store ends the list there.
        if (entry.isEmpty())
            break;
        list << entry;
    }
    return list;
}

void RecentPaths::save(SettingsStore& store, const QString& prefix, const QStringList& list)
{
    store.SetSettingValue(prefix + QStringLiteral("Count"), qint16(list.size()));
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
