#pragma once
// The expansion of a page template: every placeholder "<<" n ">>" is replaced by entry n
// of the value table; all other text, single "<" and ">" and an unclosed "<<" included,
// is copied unchanged, and inserted values are never scanned again. Stateless.

#include <QString>
#include <QStringList>

#include <optional>

namespace zv::exhibition {

struct Expansion
{
    QString text;        // the expanded text (complete only when ok)
    bool ok = true;      // false at the first placeholder that names no entry of the table
    QString placeholder; // that placeholder as written, for the failure message
};

// Expands the template with the values (entry n is values[n]). The text between "<<" and
// ">>" must be a whole decimal number, blanks around it allowed, below values.size().
Expansion ExpandTemplate(const QString& templateText, const QStringList& values);

} // namespace zv::exhibition
