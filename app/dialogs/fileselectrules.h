#pragma once
// The rules of the file selection dialog, apart from its window: the file-type filter
// and what Open returns.

#include <QStringList>

namespace zv {

struct FileFilter
{
    QStringList descriptions;
    QStringList patterns; // each may hold several wildcards separated by ";"

    // "desc|pattern|desc|pattern": the pieces in turn; the piece after the last "|" is
    // always a pattern. An empty text gives the picture types and all files.
    static FileFilter parse(const QString& filter, const QString& picFilePattern);
    // True when the name matches one of the pattern's wildcards (letter case ignored).
    static bool matches(const QString& pattern, const QString& name);
};

struct FileOpenRules
{
    struct Result
    {
        bool chosen = false; // false: as Cancel
        QString folder;
        QStringList files;
        bool updateRecent = false;
        bool refusedName = false; // a typed name that is no single file name
    };

    // selected: the names selected in the file list, in list order; nameBox: the name
    // box's text; recentEntry: the picked recent entry (empty when none is picked);
    // current: the folder list's folder; clicked: the file list as the last click left it.
    static Result open(const QStringList& selected, const QString& nameBox, const QString& recentEntry,
                       const QString& current, const QStringList& clicked);
};

} // namespace zv
