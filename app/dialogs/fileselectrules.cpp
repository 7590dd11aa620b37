/*
 * Splits the filter text into description and pattern lists, and works out what Open returns from
 * the dialog's state. open prefers a picked recent entry, then a typed name that differs from the
 * selection, then the clicked list. The result tells the window whether to close, which folder and
 * files to hand back, and whether to record a recent entry.
 */
#include "app/dialogs/fileselectrules.h"

#include "app/foundation/pathhelpers.h"
#include "platform/fs/dirlookup.h"

#include <QFileInfo>

namespace zv {

FileFilter FileFilter::parse(const QString& filter, const QString& picFilePattern)
{
    const QString text = filter.isEmpty() ? QStringLiteral("画像ファイル(") + picFilePattern + QStringLiteral(")|") +
                                                picFilePattern + QStringLiteral("|すべてのファイル(*.*)|*.*")
                                          : filter;
    const QStringList pieces = text.split(QLatin1Char('|'));
    FileFilter f;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Even pieces are descriptions and odd ones are patterns. A trailing even piece is taken
        // as a pattern, so "*.jpg" alone gives one pattern and no description.
        if (i % 2 == 1 || i == pieces.size() - 1)
            f.patterns << pieces[i];
        else
            f.descriptions << pieces[i];
    }
    return f;
}

bool FileFilter::matches(const QString& pattern, const QString& name)
{
    // Empty wildcards between semicolons are skipped, and spaces around each one are trimmed.
    for (const QString& wildcard : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (wildcardMatch(wildcard.trimmed(), name))
            return true;
    return false;
}

FileOpenRules::Result FileOpenRules::open(const QStringList& selected, const QString& nameBox,
                                          const QString& recentEntry, const QString& current,
                                          const QStringList& clicked)
{
    Result r;
    const QString selection = selected.join(QStringLiteral(", "));
    // With nothing typed and no recent entry picked, Open acts as Cancel.
    if (nameBox.isEmpty() && recentEntry.isEmpty())
        return r;
    // A name box that equals the joined selection, letter case ignored, stands for the selection
    // itself, so the clicked list is used instead.
    if (recentEntry.isEmpty() && nameBox.compare(selection, Qt::CaseInsensitive) != 0) {
        // A typed name is one file name in the folder; a path would reach elsewhere.
        if (!isPortableFileName(nameBox)) {
            r.refusedName = true;
            return r;
        }
        r.chosen = true;
        r.folder = current;
        r.files = {nameBox};
        return r;
    }
    r.chosen = true;
    r.updateRecent = true;
    if (recentEntry.isEmpty()) {
        r.folder = current;
        // The files come from clicked, not from selected.
        r.files = clicked;
    } else {
        // A recent entry is a full path, which splits into its folder and its file name.
        r.folder = GetFolderOfPath(recentEntry);
        r.files = {QFileInfo(recentEntry).fileName()};
    }
    return r;
}

} // namespace zv
