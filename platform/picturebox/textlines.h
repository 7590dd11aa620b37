#pragma once
// The lines of a text as the drawing surfaces print them: broken at CR LF, at a lone LF
// and at a lone CR; an empty text is one empty line.

#include <QString>
#include <QStringList>

namespace zv {

QStringList splitTextLines(const QString& text);

} // namespace zv
