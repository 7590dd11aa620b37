#pragma once
// Recognising a folder that one of the program's makers wrote itself (an HTML page folder,
// an exhibition site, a test site), before the maker empties it to write it again. The
// makers' own files and folders have fixed names; a folder holding anything else (an
// album's pictures, the user's own pages, a link) is the user's and is never emptied.
// When in doubt the folder counts as the user's. Widget-free.

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace zv {

// What a maker writes into a folder: files whose whole names match one of the patterns
// (letter case ignored), and sub-folders of fixed names with their own shape.
struct MadeFolderShape
{
    QStringList filePatterns;
    QList<QPair<QString, MadeFolderShape>> folders;
};

// True when the folder is missing, or holds only what the shape allows (recursively).
// A link, a file or folder of another name, or a folder that cannot be listed makes it
// false; *foreign then names the first such entry.
bool HoldsOnlyMadeFiles(const QString& folder, const MadeFolderShape& shape, QString* foreign = nullptr);

// The refusal shown for such a folder: it names the folder and says it is no page this
// program made, so nothing in it is deleted.
QString NotMadeFolderMessage(const QString& folder);

} // namespace zv
