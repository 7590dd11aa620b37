#pragma once
// Comparisons "without regard to case" of the program's fixed names, keys and texts.

#include <QString>
#include <QStringView>

namespace zv {

inline bool equalsIgnoreCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

inline int compareIgnoreCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace zv
