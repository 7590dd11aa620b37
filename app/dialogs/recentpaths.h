#pragma once
// The recent-path lists of the folder and file dialogs: at most ten texts, the newest
// first, kept in the settings store under <prefix>Count and <prefix>0 .. <prefix>9
// ("DBeforePath" for folders, "FBeforePath" for files).

#include <QStringList>

namespace zv {

class SettingsStore;

struct RecentPaths
{
    static constexpr int kMax = 10;

    static QStringList load(const SettingsStore& store, const QString& prefix);
    static void save(SettingsStore& store, const QString& prefix, const QStringList& list);
    // The list after choosing a path: an equal entry (letter case ignored) moves to the
    // top, a new one goes on top and the eleventh is lost.
    static QStringList chosen(const QStringList& list, const QString& path);
};

} // namespace zv
